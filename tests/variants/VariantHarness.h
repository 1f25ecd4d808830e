#pragma once
// Opens a variant dialog on its members without a modal loop, fills it and reads it back; and
// lists every dialog call the series classes make.
#include "platform/ui/CTableDialog.h"
#include "series/SeriesDescriptor.h"
#include "series/SeriesDialog.h"
#include "variants/ui/VariantTable.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vnk::test {

template <class W = QWidget> W* Ctl(QWidget& d, int id)
{
    return d.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
}

struct OpenVariant {
    SeriesDialogCall members;
    std::unique_ptr<vnk::ui::CTableDialog> dlg;
    explicit OpenVariant(int id, const std::vector<DialogMember>& set = {});
    void Type(int id, const QString& text);
    bool Enabled(int id);
    void Click(int id); // check box, push button or radio button id
    void FillEdits();   // every numeric edit in its range
};

// A typed value and the refusal it meets on OK (empty: it passes).
struct BoundCase {
    int dialog, control;
    const char* text;
    const char* refusal;
};
// Each case on a dialog whose other edits are in range.
void ExpectBounds(const std::vector<BoundCase>& cases);

// Runs `inside` on the modal dialog that opens next (a failure when none does); a dialog still
// open afterwards is cancelled.
void OnNextModal(std::function<void(vnk::ui::CTableDialog&)> inside);

// A text in the range of a numeric row (its lower bound, or 0 where that lies inside).
QString InRange(const variants::Row& row);

// Every (series, technique, second form) the series classes open a dialog for.
struct SeriesOpening {
    int series = 0;
    int technique = 0;
    SeriesDialogCall call;
};
std::vector<SeriesOpening> AllOpenings();
// The descriptor of series 1 to 26.
const SeriesDescriptor& SeriesByNumber(int series);

} // namespace vnk::test
