#pragma once

#include <QString>

// The words of a data control's own refusals that more than one of its files says.
namespace DataControlTexts {

const QString& noCurrentRecord();
const QString& readOnlySource();
// A field name that the source does not have.
QString unknownField(const QString& field);

} // namespace DataControlTexts
