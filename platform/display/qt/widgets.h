// Small widgets of the Qt display that Qt has no exact match for, and the
// helpers of how captions and icons look.
#pragma once

#include <QAbstractSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QValidator>
#include <string>

namespace qtd {

// A spin box over a date or number picture: the text is what the picture
// shows, and the arrows step the value one day or one unit.
class PictureSpin : public QAbstractSpinBox {
  Q_OBJECT
 public:
  PictureSpin(const std::string& picture, QWidget* parent = nullptr);
  QLineEdit* edit() const { return lineEdit(); }
  void stepBy(int steps) override;

 signals:
  void stepped();

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  std::string picture_;
};

// Refuses input longer than a capacity in characters (so a paste that does
// not fit is refused whole instead of cut).
class CapacityValidator : public QValidator {
 public:
  CapacityValidator(int capacity, QObject* parent) : QValidator(parent), capacity_(capacity) {}
  State validate(QString& input, int&) const override {
    return input.toUcs4().size() > static_cast<qsizetype>(capacity_) ? Invalid : Acceptable;
  }

 private:
  int capacity_;
};

// A string of a window: its whole text where there is room, else the text
// elided at the end with the whole text as its tooltip. Its least width is
// that of `chars` average letters (or the whole text when shorter), so a
// long name never pushes the window past the screen nor is cut by what
// stands beside it.
class ShownText : public QFrame {
  Q_OBJECT
 public:
  explicit ShownText(int chars, QWidget* parent = nullptr);
  QString text() const { return text_; }
  void setText(const QString& t);
  void setAlignment(Qt::Alignment a);
  // Whether the text shows elided now.
  bool elided() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  QString text_;
  int chars_;
  Qt::Alignment align_ = Qt::AlignLeft | Qt::AlignVCenter;
};

// Text of a caption without its mnemonic marks ("&Insertar" -> "Insertar").
QString withoutMnemonic(const QString& s);

// Maps an icon file named by a window definition ("Aceptar.ICO",
// "Salir  2.ico") to a standard pixmap of the style; answers -1 when the
// name is not known (the button shows its text only).
int standardIconFor(const std::string& iconName, const std::string& label);

}  // namespace qtd
