#pragma once
// A document made to show a data file needs no instrument: while one of these lives, the
// documents constructed leave the instrument port alone, so with none connected opening a
// file says nothing about the port. The start-up detection of the process's first document
// still takes place.
class CDataFileDocumentScope {
public:
    CDataFileDocumentScope();
    ~CDataFileDocumentScope();
    CDataFileDocumentScope(const CDataFileDocumentScope&) = delete;
    CDataFileDocumentScope& operator=(const CDataFileDocumentScope&) = delete;
    static bool Active();
};
