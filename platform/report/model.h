#pragma once
// The layout of a banded report as a template describes it. Lengths are in
// millimetres, font sizes in points.
#include <QColor>
#include <QString>
#include <vector>

namespace report {

enum class ElementKind { Text, Line, Box, Image, Barcode, QRCode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class BarcodeType { Code128, Interleaved2of5, Ean13, Code39 };
enum class QRLevel { L, M, Q, H };

struct Element {
  ElementKind kind = ElementKind::Text;
  double x = 0, y = 0, w = 0, h = 0; // a line runs from (x, y) to (x + w, y + h)
  QString value; // text with [field] placeholders; for images a file or a [field] of bytes
  QString fontFamily = QStringLiteral("DejaVu Sans");
  double fontSize = 9;
  bool bold = false;
  bool italic = false;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;
  bool shrink = false; // smaller font until the text fits
  bool grow = false;   // the band grows so that the wrapped text fits
  bool border = false;
  double penWidth = 0.2;
  QColor color = Qt::black;
  QColor fill; // invalid: no fill
  BarcodeType barcode = BarcodeType::Code128;
  QRLevel qrLevel = QRLevel::M;
  bool keepAspect = true;
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
  BandKind kind = BandKind::Detail;
  double height = 0;
  QString name;       // group headers: the group's name
  QString source;     // detail: the data source it walks
  QString key;        // group headers: text whose change starts a new group
  QString group;      // group footers: the group they close
  bool keepTogether = false; // group headers: the whole group on one page when it fits
  bool firstPage = true;     // page header and footer also on the first page
  std::vector<Element> elements;
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
  double width = 210, height = 297; // after orientation
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  bool roll = false; // continuous paper: one page as tall as its content
};

struct ReportModel {
  QString name;
  PageSetup page;
  std::vector<Band> bands; // in the order of the template
};

} // namespace report
