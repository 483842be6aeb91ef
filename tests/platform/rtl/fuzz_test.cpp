// The fuzz targets of money text, INI files and document numbers, run with a
// fixed seed and a bounded number of mutations.
#include "support/fuzzrunner.h"

#include <gtest/gtest.h>

int FuzzCurrency(const std::uint8_t *data, std::size_t size);
int FuzzIniFile(const std::uint8_t *data, std::size_t size);
int FuzzDocumentos(const std::uint8_t *data, std::size_t size);

TEST(Fuzz, Currency) {
  const fuzz::Corpus corpus{
      {"0", "1234.5", "1.234,56", "-0,01", "R$ 10,00", "-R$ 1,5", "922337203685477,5807", "-922337203685477,5808",
       "0,00005", "1,23456789", "  +7  ", "12R$34", "1.2.3", "", "\x80\x81\x82\x83\x84\x85\x86\x87\x88",
       "\xff\xff\xff\xff\xff\xff\xff\x7f", QByteArray("\0\0\0\0\0\0\0\x80", 8)},
      {"R$", "-", "+", ",", ".", "9", "0", "99999999", "5", "\xd9\xa1", " ", "e"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzCurrency, corpus, 20261217));
}

TEST(Fuzz, IniFile) {
  const fuzz::Corpus corpus{
      {"[BD]\r\nIP=127.0.0.1\r\nPORT=3050\r\n", "\xEF\xBB\xBF[BD]\nSENHA=s\xE9nha\n", "; c\n[A]\nk = v\n\n[a]\nk=w\n",
       "x=1\n[B]\n=novalue\n[]\n[[x]]\nk=[y]\n", "\r\r\n\n", ""},
      {"[", "]", "=", "\n", "\r\n", "\r", ";", "#", "\xEF\xBB\xBF", "\xE9", "\xC3", "[SEGURANCA]", " "}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzIniFile, corpus, 20261218));
}

TEST(Fuzz, Documentos) {
  const fuzz::Corpus corpus{{"11.222.333/0001-81", "12.ABC.345/01DE-35", "529.982.247-25", "ISENTO", "01310-100",
                             "7891234567895", "110.042.490.114", "P-01100424.3/002", "12.ISB.345/01DS-33", "isento", ""},
                            {".", "-", "/", "\xC4\xB1", "\xC5\xBF", "\xD9\xA1", "0", "9", "A", "z", " "}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzDocumentos, corpus, 20261219));
}
