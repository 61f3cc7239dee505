#pragma once

#include "ReportData.h"

class DataControl;

// The rows a data control shows, in its order, as the records of a report: the rows of its
// table read a chunk at a time as the report shows them, by the row ids the control holds
// (only the named columns when there are any: those a report shows). The rows of a source
// that lists no one table are read whole now. The control keeps its position. Throws AppError
// when they cannot be read.
class DataControlRecords : public ReadRecords {
public:
    explicit DataControlRecords(const DataControl& control, const QStringList& columns = {});
};
