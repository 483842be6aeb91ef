// The bare Qt Widgets start: one window shown, "login" written when it shows.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace {

class Janela : public QWidget {
protected:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::Show && !avisou_) {
      avisou_ = true;
      std::fputs("login\n", stdout);
      std::fflush(stdout);
    }
    return QWidget::event(e);
  }

private:
  bool avisou_ = false;
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  Janela janela;
  janela.resize(400, 300);
  janela.show();
  return app.exec();
}
