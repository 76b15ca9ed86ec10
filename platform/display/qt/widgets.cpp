#include "display/qt/widgets.h"

#include "runtime/values.h"
#include "runtime/window.h"

namespace qtd {

PictureSpin::PictureSpin(const std::string& picture, QWidget* parent) : QAbstractSpinBox(parent), picture_(picture) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
}

void PictureSpin::stepBy(int steps) {
  try {
    rt::Picture pic(picture_);
    std::string typed = lineEdit()->text().toStdString();
    std::string shown;
    if (pic.kind() == rt::Picture::Kind::Date) {
      std::int32_t day = pic.readDate(typed);
      if (day == 0) day = rt::Today();
      day += steps;
      if (day < 1 || day > rt::kLastDay) return;
      shown = pic.showDate(day);
    } else if (pic.kind() == rt::Picture::Kind::Number) {
      rt::Decimal n = pic.readNumber(typed) + rt::Decimal(steps);
      if (!pic.sign() && n < rt::Decimal(0)) return;
      shown = pic.showNumber(n);
      if (shown.find('#') != std::string::npos) return;
    } else {
      return;
    }
    lineEdit()->setText(QString::fromStdString(rt::trim(shown)));
    emit stepped();
  } catch (const rt::ValueError&) {
    // Text that does not read under the picture is left for the user to fix.
  }
}

QString withoutMnemonic(const QString& s) { return QString::fromStdString(rt::withoutMnemonic(s.toStdString())); }

}  // namespace qtd
