/*
 * Composes the box text to NFC, then converts it to UTF-8.
 */
#include "ui/kit/TypedText.h"

namespace qv::ui::kit {

std::string typedText(const QString& text) { return text.normalized(QString::NormalizationForm_C).toStdString(); }

}  // namespace qv::ui::kit
