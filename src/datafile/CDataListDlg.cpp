#include "datafile/CDataListDlg.h"
