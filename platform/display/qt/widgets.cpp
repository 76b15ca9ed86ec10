/*
 * Gives the window views a spin box that steps dates and numbers under a picture, a one-line text
 * that elides when space is short, and a lookup from icon names to Qt's standard icons. The spin
 * box keeps no value of its own: each step reads the text in the field, changes it and writes it
 * back. The text widget offers the layout a full and a least width, and shows the whole text as a
 * tooltip while it is cut.
 */
#include "display/qt/widgets.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <map>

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
      // A date that reads as 0 counts from today, so one step up gives tomorrow.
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
    // The padding of the picture is trimmed off. setText() does not count as an edit by the user,
    // so stepped() tells listeners, after the new text is in place.
    lineEdit()->setText(QString::fromStdString(rt::trim(shown)));
    emit stepped();
  } catch (const rt::ValueError&) {
    // Text that does not read under the picture is left for the user to fix.
  }
}

// The least width is kept between 1 and 20 characters: 0 becomes 1 and 35 becomes 20.
ShownText::ShownText(int chars, QWidget* parent) : QFrame(parent), chars_(std::max(1, std::min(chars, 20))) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ShownText::setText(const QString& t) {
  // The same text again costs no new layout or repaint.
  if (t == text_) return;
  text_ = t;
  updateGeometry();
  update();
}

void ShownText::setAlignment(Qt::Alignment a) {
  align_ = a;
  update();
}

bool ShownText::elided() const { return fontMetrics().horizontalAdvance(text_) > contentsRect().width(); }

QSize ShownText::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  return {fm.horizontalAdvance(text_) + 2, fm.height() + 2};
}

QSize ShownText::minimumSizeHint() const {
  const QFontMetrics fm = fontMetrics();
  // With 7-pixel average characters and chars_ at 20, a text 300 wide may shrink to 140, while one
  // 50 wide keeps its 50. The 2 added is the same margin sizeHint() gives.
  int least = std::min(fm.horizontalAdvance(text_), chars_ * fm.averageCharWidth());
  return {least + 2, fm.height() + 2};
}

void ShownText::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  QRect r = contentsRect();
  // Cut at each paint, so the text follows the present width and text_ stays whole.
  QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, r.width());
  style()->drawItemText(&p, r, static_cast<int>(align_), palette(), isEnabled(), shown, QPalette::WindowText);
}

bool ShownText::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && elided()) {
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text_, this);
    return true;
  }
  return QFrame::event(e);
}

QString withoutMnemonic(const QString& s) { return QString::fromStdString(rt::withoutMnemonic(s.toStdString())); }

namespace {

std::string lowerTrim(const std::string& s) {
  std::string out;
  // Lowers ASCII letters alone; the bytes of accented letters pass unchanged.
  for (char ch : s) out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

}  // namespace

int standardIconFor(const std::string& iconName, const std::string& label) {
  std::string n = lowerTrim(iconName);
  // Drop the extension and the blanks some names carry ("Salir  2.ico").
  if (auto dot = n.rfind('.'); dot != std::string::npos) n = n.substr(0, dot);
  std::string key;
  for (char ch : n)
    if (ch != ' ') key += ch;
  // "STD:HELP": an icon of the system's own.
  if (key.rfind("std:", 0) == 0) key = key.substr(4);
  // Keys must be lower case, with no blanks or extension, to be found: "Salir  2.ico" is looked up
  // as "salir2".
  static const std::map<std::string, QStyle::StandardPixmap> icons = {
      {"aceptar", QStyle::SP_DialogOkButton},       {"cancelar", QStyle::SP_DialogCancelButton},
      {"insertar", QStyle::SP_FileIcon},            {"cambiar", QStyle::SP_FileDialogDetailedView},
      {"borrar", QStyle::SP_TrashIcon},             {"seleccionar", QStyle::SP_DialogApplyButton},
      {"salir", QStyle::SP_DialogCloseButton},      {"salir2", QStyle::SP_DialogCloseButton},
      {"add", QStyle::SP_FileDialogNewFolder},      {"stopwtch", QStyle::SP_BrowserStop},
      {"cbtalim", QStyle::SP_FileDialogInfoView},   {"cttalim", QStyle::SP_DirIcon},
      {"ayuda", QStyle::SP_DialogHelpButton},       {"help", QStyle::SP_DialogHelpButton},
      {"buscar", QStyle::SP_FileDialogContentsView}, {"imprimir", QStyle::SP_DriveNetIcon},
  };
  if (auto it = icons.find(key); it != icons.end()) return it->second;
  // The help button shows the system's help icon.
  if (key.empty() && lowerTrim(label) == "?help") return QStyle::SP_DialogHelpButton;
  // 0 is a valid standard icon, so "none" is -1 and callers must test for it.
  return -1;
}

}  // namespace qtd
