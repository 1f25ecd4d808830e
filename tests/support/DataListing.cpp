/*
 * Fills a listing dialog object from the file with only the results section switched on, and
 * collects the lines its Write hands to the callback.
 */
#include "support/DataListing.h"

#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"

namespace vnk::test {

std::vector<std::string> ResultsListing(const CDataFile& file)
{
    STextFormat format;
    format.bMemo = format.bParameters = format.bNumericData = 0;
    format.bResults = 1;
    CDataListDlg list;
    list.Fill(file, format);
    list.m_bToScreen = 0;
    std::vector<std::string> lines;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

} // namespace vnk::test
