// Small widgets of the Qt display that Qt has no exact match for.
#pragma once

#include <QAbstractSpinBox>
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

// Text of a caption without its mnemonic marks ("&Insertar" -> "Insertar").
QString withoutMnemonic(const QString& s);

}  // namespace qtd
