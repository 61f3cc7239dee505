#pragma once

#include <QString>

// The words of a data control's own refusals that more than one of its files says.
namespace DataControlTexts {

const QString& noCurrentRecord();

} // namespace DataControlTexts
