// The table-driven dialog framework: form, exchange both ways, checks in table order.
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogWidgets.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vnk::ui;
using vnk::test::PromptRecorder;

namespace {

// The defaults double as expected values, so changing one breaks the tests that compare against
// it. 2.9 makes truncation visible (the edit shows 2), only the middle array element is non-zero
// so that a wrong index shows up, and 16384 is the second code of its list, hence index 1. The
// count of 3 marks "neither stored nor touched by a handler".
struct Model {
    float m_fValue = 0.01f;
    float m_fSegments = 2.9f;
    float m_afArray[3] = {0, 7, 0};
    int32_t m_nCount = 3;
    int32_t m_nList = 1;
    int32_t m_bFlag = 0;
    int32_t m_nMode = 0;
    float m_fCode = 16384;
    std::string m_strName = "abc";
};

using R = Control<Model>;

// clang-format off
const DialogTable<Model> kTable{900, "Test Parameters", {
    R::Float(10, "&Value (V)", &Model::m_fValue, 0.001, 0.064).Unit("V"),
    R::Int(11, "S&egments", Trunc(&Model::m_fSegments), 1, 1000),
    R::Float(12, "Element (V)", Elem(&Model::m_afArray, 1), -10, 10).In("Box").EnabledIf(14, 0),
    R::List(13, "&List", &Model::m_nList, {"one", "two", "three"}),
    R::Check(14, "&Flag", &Model::m_bFlag).In("Box"),
    R::Radio(20, "", &Model::m_nMode, {"Off", "On", "Both"})
        .OnChange([](Model& m, int v) { m.m_nCount = 100 + v; }),
    R::List(15, "Code", Coded(&Model::m_fCode, {8192, 16384, 32768}), {"8192", "16384", "32768"}),
    R::Int(16, "Count", &Model::m_nCount, -5, 5),
    R::Text(17, "Name", &Model::m_strName, 4),
    R::Group(30, "Box"),
}};
// clang-format on

template <class W = QWidget> W* Find(QWidget& d, int id)
{
    // The search goes through nested children too, so controls inside group boxes are found. It
    // yields null when no child has that name or when the child is not a W, so a non-null check
    // also proves the widget class.
    return d.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
}

void Type(QWidget& d, int id, const char* text)
{
    // The result of Find is used unchecked, so the id must belong to a line edit. QLineEdit cuts
    // the text to its maximum length here.
    Find<QLineEdit>(d, id)->setText(QString::fromLatin1(text));
}

} // namespace

TEST(DialogFramework, BuildsNamedControlsWithLabelsAndGroups)
{
    Model m;
    // Construction alone must create the controls: this test never calls InitDialog, which is what
    // loads the values.
    CTableDialog d(kTable, m);
    EXPECT_EQ(d.windowTitle(), "Test Parameters");
    for (int id : {10, 11, 12, 16, 17}) EXPECT_NE(Find<QLineEdit>(d, id), nullptr) << id;
    EXPECT_NE(Find<QComboBox>(d, 13), nullptr);
    EXPECT_NE(Find<QCheckBox>(d, 14), nullptr);
    // A radio row takes one id per button, counted up from the row's own: three labels at 20 give
    // 20, 21 and 22.
    for (int id : {20, 21, 22}) EXPECT_NE(Find<QRadioButton>(d, id), nullptr) << id;
    for (int id : {1, 2, 57670}) EXPECT_NE(Find<QPushButton>(d, id), nullptr) << id;
    auto* box = Find<QGroupBox>(d, 30);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Box");
    // Rows 12 and 14 name their box by its caption, and the row that declares the box comes last
    // in the table, so membership must not depend on row order.
    EXPECT_TRUE(box->isAncestorOf(Find(d, 12)));
    EXPECT_TRUE(box->isAncestorOf(Find(d, 14)));
    EXPECT_FALSE(box->isAncestorOf(Find(d, 10)));
    // The label carries the access key and is the edit's buddy.
    bool found = false;
    for (auto* l : d.findChildren<QLabel*>())
        if (l->text() == "&Value (V)") found = l->buddy() == Find(d, 10);
    EXPECT_TRUE(found);
    EXPECT_EQ(Find<QComboBox>(d, 13)->count(), 3);
}

TEST(DialogFramework, LoadsMembersIntoControls)
{
    Model m;
    CTableDialog d(kTable, m);
    d.InitDialog();
    EXPECT_EQ(Find<QLineEdit>(d, 10)->text(), "0.01");
    EXPECT_EQ(Find<QLineEdit>(d, 11)->text(), "2"); // truncated copy of 2.9
    EXPECT_EQ(Find<QLineEdit>(d, 12)->text(), "7");
    EXPECT_EQ(Find<QComboBox>(d, 13)->currentIndex(), 1);
    EXPECT_FALSE(Find<QCheckBox>(d, 14)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(d, 20)->isChecked());
    EXPECT_EQ(Find<QComboBox>(d, 15)->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>(d, 17)->text(), "abc");
    // Loading ran with signals blocked: no change handler fired.
    EXPECT_EQ(m.m_nCount, 3);
}

TEST(DialogFramework, OkStoresEveryValueBack)
{
    PromptRecorder boxes;
    Model m;
    CTableDialog d(kTable, m);
    d.InitDialog();
    Type(d, 10, " 0.064 "); // a bound itself is accepted
    Type(d, 11, "1000");
    Type(d, 12, "-2.5");
    Find<QComboBox>(d, 13)->setCurrentIndex(2);
    Find<QCheckBox>(d, 14)->setChecked(true);
    // The member receives the code behind the entry, not its index: entry 2 stores 32768.
    Find<QComboBox>(d, 15)->setCurrentIndex(2);
    // -5 is the lowest count allowed, as 1000 above is the highest segment number and "wxyz" below
    // has exactly the 4 characters permitted.
    Type(d, 16, "-5");
    Type(d, 17, "wxyz");
    EXPECT_TRUE(d.OnOK());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(m.m_fValue, 0.064f);
    EXPECT_EQ(m.m_fSegments, 1000.0f);
    EXPECT_EQ(m.m_afArray[1], -2.5f);
    EXPECT_EQ(m.m_nList, 2);
    EXPECT_EQ(m.m_bFlag, 1);
    EXPECT_EQ(m.m_fCode, 32768.0f);
    EXPECT_EQ(m.m_nCount, -5);
    EXPECT_EQ(m.m_strName, "wxyz");
}

TEST(DialogFramework, RefusesInTableOrderWithTheStandardTexts)
{
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // Text that is no number gets the short message, a number outside the bounds gets the one with
    // the range. A value too large for its type still counts as a number, so 1e400 and the twenty
    // nines are answered with the range, while "nan" and, for an integer row, "2.5" are not.
    const Case cases[] = {
        {10, "0.1", "Please enter a number between 0.001 and 0.064."},
        {10, "0.0009", "Please enter a number between 0.001 and 0.064."},
        {10, "abc", "Please enter a number."},
        {10, "", "Please enter a number."},
        {10, "1.5x", "Please enter a number."},
        {10, "nan", "Please enter a number."},
        {10, "1e400", "Please enter a number between 0.001 and 0.064."},
        {11, "1001", "Please enter an integer between 1 and 1000."},
        {11, "0", "Please enter an integer between 1 and 1000."},
        {11, "2.5", "Please enter an integer."},
        {11, "99999999999999999999", "Please enter an integer between 1 and 1000."},
        {12, "10.5", "Please enter a number between -10 and 10."},
        {16, "6", "Please enter an integer between -5 and 5."},
        {17, "abcde", "Please enter no more than 4 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.text + "'");
        PromptRecorder boxes;
        // Each case starts from a new model and dialog, so that values stored by an earlier case
        // cannot hide or cause a failure.
        Model m;
        CTableDialog d(kTable, m);
        d.InitDialog();
        // Without the raised limit the line edit could shorten "abcde" to four characters, and the
        // length check would have nothing to refuse.
        if (c.id == 17) Find<QLineEdit>(d, 17)->setMaxLength(32767); // pasted past the limit
        Type(d, c.id, c.text);
        // 4 is valid and differs from the default 3, so the count tells afterwards whether row 16
        // was reached.
        Type(d, 16, c.id == 16 ? c.text : "4"); // a later value must not be stored
        EXPECT_FALSE(d.OnOK());
        // This has to be an ASSERT, since the next lines index the first request.
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, c.message);
        EXPECT_EQ(boxes.Requests()[0].type & vnk::MB_ICONMASK, vnk::MB_ICONEXCLAMATION);
        EXPECT_NE(d.result(), QDialog::Accepted);
        // focusWidget() names the child that last asked for focus even while the window is not
        // shown, so the dialog need not be visible here.
        EXPECT_EQ(d.focusWidget(), Find(d, c.id));
        // Rows before the bad one were stored, rows after it were not (16 precedes 17).
        if (c.id < 16) {
            EXPECT_EQ(m.m_nCount, 3);
        } else if (c.id == 17) {
            EXPECT_EQ(m.m_nCount, 4);
        }
    }
}

TEST(DialogFramework, FirstBadValueInTableOrderIsReported)
{
    PromptRecorder boxes;
    Model m;
    CTableDialog d(kTable, m);
    d.InitDialog();
    Type(d, 16, "77");
    // The bad values are typed in reverse of the table: row 11 precedes row 16, so only its
    // message may appear.
    Type(d, 11, "0");
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(d.focusWidget(), Find(d, 11));
    // The value before the bad one was stored, the ones after it were not.
    EXPECT_EQ(m.m_fValue, 0.01f);
    EXPECT_EQ(m.m_nCount, 3);
}

TEST(DialogFramework, DisabledControlsAreStillChecked)
{
    PromptRecorder boxes;
    Model m;
    m.m_bFlag = 1;
    CTableDialog d(kTable, m);
    d.InitDialog();
    EXPECT_FALSE(Find(d, 12)->isEnabled()); // enabled only while flag 14 is clear
    // 11 is just past the upper bound of 10. The greyed field still blocks OK, so a rule that
    // disables a row does not exempt its value from the checks.
    Type(d, 12, "11");
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number between -10 and 10."});
}

TEST(DialogFramework, EnableRulesAndChangeHandlersFollowClicks)
{
    Model m;
    CTableDialog d(kTable, m);
    d.InitDialog();
    EXPECT_TRUE(Find(d, 12)->isEnabled());
    Find<QCheckBox>(d, 14)->click();
    EXPECT_FALSE(Find(d, 12)->isEnabled());
    Find<QCheckBox>(d, 14)->click();
    EXPECT_TRUE(Find(d, 12)->isEnabled());
    Find<QRadioButton>(d, 22)->click();
    // The handler writes to the model at once, without OK: button 22 is index 2 of the group at
    // 20, so the count becomes 100 + 2.
    EXPECT_EQ(m.m_nCount, 102);
    Find<QRadioButton>(d, 22)->click(); // a click on the checked button reports too
    // The group is read through its first id and answers with the index of the checked button.
    EXPECT_EQ(d.ItemValue(20), 2);
}

TEST(DialogFramework, ListWithoutSelectionKeepsTheMember)
{
    Model m;
    m.m_nList = 7; // no such entry
    m.m_fCode = 5; // no such code
    CTableDialog d(kTable, m);
    d.InitDialog();
    EXPECT_EQ(Find<QComboBox>(d, 13)->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(d, 15)->currentIndex(), -1);
    // With nothing selected the index is -1. Storing it would overwrite a value the list cannot
    // show, so the exchange must skip such rows and still succeed.
    EXPECT_TRUE(d.OnOK());
    EXPECT_EQ(m.m_nList, 7);
    EXPECT_EQ(m.m_fCode, 5.0f);
}

TEST(DialogFramework, CancelAndEscapeReadNothing)
{
    Model m;
    CTableDialog d(kTable, m);
    // DoModal blocks in its own event loop, so the user's actions are queued beforehand and run
    // once that loop is turning.
    QTimer::singleShot(0, &d, [&] {
        Type(d, 10, "0.002");
        Find<QCheckBox>(d, 14)->setChecked(true);
        Find<QPushButton>(d, 2)->click();
    });
    EXPECT_EQ(d.DoModal(), vnk::IDCANCEL);
    EXPECT_EQ(m.m_fValue, 0.01f);
    EXPECT_EQ(m.m_bFlag, 0);
}

TEST(DialogFramework, ModalOkButtonRunsTheExchange)
{
    PromptRecorder boxes;
    Model m;
    CTableDialog d(kTable, m);
    QTimer::singleShot(0, &d, [&] {
        Type(d, 10, "0.1");
        // The refusal must leave the modal loop running, otherwise the corrected value below could
        // not be entered and accepted.
        Find<QPushButton>(d, 1)->click(); // refused: stays open
        EXPECT_TRUE(d.isVisible());
        Type(d, 10, "0.002");
        Find<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(d.DoModal(), vnk::IDOK);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter a number between 0.001 and 0.064."});
    EXPECT_EQ(m.m_fValue, 0.002f);
}

TEST(DialogFramework, HelpAsksForTheTemplateTopic)
{
    int asked = 0;
    CTableDialog::SetHelpHandler([&](int context) { asked = context; });
    Model m;
    CTableDialog d(kTable, m);
    Find<QPushButton>(d, 57670)->click();
    // The handler is shared by the whole class and refers to a local of this test, so it must be
    // removed before the test returns.
    CTableDialog::SetHelpHandler(nullptr);
    // The topic is the table's number, 900, added to the base 0x20000, which makes 131972.
    EXPECT_EQ(asked, 0x20000 + 900);
}

TEST(DialogFramework, NumberTextsRoundTrip)
{
    EXPECT_EQ(FormatFloat(0.001f), "0.001");
    EXPECT_EQ(FormatFloat(1e-6f), "1e-06");
    EXPECT_EQ(FormatFloat(1000000.f), "1e+06");
    EXPECT_EQ(FormatFloat(0.0167f), "0.0167");
    EXPECT_EQ(ParseNumber("+1.5e-3"), 0.0015);
    // A number too small for a double becomes zero and is not rejected as text.
    EXPECT_EQ(ParseNumber("1e-400"), 0.0);
    EXPECT_FALSE(ParseNumber("--1"));
    EXPECT_FALSE(ParseNumber("0x10"));
    EXPECT_EQ(ParseInteger(" -12 "), -12);
    EXPECT_FALSE(ParseInteger("1 2"));
}

TEST(DialogFramework, HandlersReloadAndReadControls)
{
    PromptRecorder boxes;
    Model m;
    CTableDialog d(kTable, m);
    d.InitDialog();
    m.m_fValue = 0.02f;
    m.m_bFlag = 1;
    // false copies the model into the controls and applies the enable rules again, which is why
    // field 12 goes grey without a click. true goes the other way, with the checks.
    d.UpdateData(false);
    EXPECT_EQ(d.ItemText(10), "0.02");
    EXPECT_FALSE(Find(d, 12)->isEnabled());
    d.SetItemText(10, "0.5");
    EXPECT_FALSE(d.UpdateData(true));
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(d.result(), QDialog::Accepted); // checking alone never ends the dialog
}

namespace {

struct BarModel {
    // -1 lies outside the bar's range of 0 to 25000, so it can only mean that nothing was
    // reported.
    int32_t m_nBar = 300;
    int32_t m_nSeen = -1;
};

} // namespace

TEST(DialogFramework, ScrollBarReportsSettledPositionsAndStoresThem)
{
    using B = Control<BarModel>;
    const DialogTable<BarModel> table{
        901,
        "Bars",
        {
            B::Scroll(40, "Left .. Right", &BarModel::m_nBar, 0, 25000, 250, 2500)
                .OnChange([](BarModel& m, int v) { m.m_nSeen = v; }),
        }};
    BarModel m;
    CTableDialog dlg(table, m);
    dlg.InitDialog();
    auto* bar = dlg.findChild<QScrollBar*>(QStringLiteral("ctl_40"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 300);
    EXPECT_EQ(bar->maximum(), 25000);
    // The step is 250, so 300 becomes 550. The page step below is 2500, and 550 - 2500 = -1950
    // stops at 0.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m.m_nSeen, 550);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(m.m_nSeen, 0); // clamped at the minimum
    // A position set by the dialog itself is not reported as a change.
    dlg.SetItemValue(40, 1000);
    EXPECT_EQ(m.m_nSeen, 0);
    EXPECT_EQ(dlg.ItemValue(40), 1000);
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(m.m_nBar, 1000);
}

namespace {

class TickingDialog : public CTableDialog {
public:
    // The base constructor runs before any member of this class exists, so the table comes from a
    // static function and not from a member.
    explicit TickingDialog(BarModel& m) : CTableDialog(Table(), m) {}
    static const DialogTable<BarModel>& Table()
    {
        static const DialogTable<BarModel> t{902, "Ticks", {}};
        return t;
    }
    std::vector<int> ticks;

protected:
    void OnTimer(int id) override
    {
        ticks.push_back(id);
        // The timer is stopped from inside its own handler, which must work without a further tick
        // arriving.
        if (ticks.size() == 3) KillTimer(2);
    }
};

} // namespace

TEST(DialogFramework, WindowTimerTicksUntilKilled)
{
    BarModel m;
    TickingDialog dlg(m);
    dlg.SetTimer(2, 10);
    QElapsedTimer clock;
    // Timers fire only while events are processed. Three ticks of 10 ms need about 30 ms, and the
    // rest of the 200 ms would reveal ticks that come after the kill.
    clock.start();
    while (clock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(dlg.ticks, (std::vector<int>{2, 2, 2}));
}

namespace {

struct TallModel {
    // Must hold at least as many elements as the longest table has rows, which is 390.
    float v[400] = {};
    int32_t mode = 0;
};

using TR = Control<TallModel>;

// n edits, every third in a box of its own group, then a radio whose label is its box's.
DialogTable<TallModel> TallTable(int n)
{
    DialogTable<TallModel> t{901, "Tall", {}};
    for (int k = 0; k < n; ++k) {
        TR row =
            TR::Float(1000 + k, "Value " + std::to_string(k), Elem(&TallModel::v, size_t(k)), 0, 1);
        // Rows 2, 5, ... 29 share "Group 0", rows 32 to 59 "Group 1", so a full box holds ten
        // rows.
        if (k % 3 == 2) row = row.In("Group " + std::to_string(k / 30));
        t.controls.push_back(row);
    }
    // The caption differs from the label by its colon only, and the label must still count as a
    // repetition.
    t.controls.push_back(TR::Radio(20, "Mode", &TallModel::mode, {"A", "B"}).In("Mode:"));
    return t;
}

// A widget's own x() is relative to its parent, so positions inside and outside a box compare only
// after mapping to the dialog. The layout must have run first.
int Left(QWidget& d, int id) { return Find(d, id)->mapTo(&d, QPoint(0, 0)).x(); }

} // namespace

TEST(DialogFramework, TallFormsTakeColumnsAndScrollOnlyWhenColumnsDoNotFit)
{
    // The room the form may take: the screen's (800 x 600 offscreen), at most 1280 x 800.
    const struct {
        int rows;
        int scrolls; // 1 yes, 0 no, -1 as the screen's width allows
    } kCases[] = {{6, 0}, {40, -1}, {390, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rows);
        TallModel m;
        const DialogTable<TallModel> table = TallTable(c.rows);
        CTableDialog d(table, m);
        d.InitDialog();
        d.show();
        QCoreApplication::processEvents();
        // Takes the smaller value per dimension: a 1920 x 1080 area gives 1280 x 800, an 800 x 600
        // area stays as it is.
        const QSize room = QSize(1280, 800).boundedTo(d.screen()->availableGeometry().size());
        EXPECT_LE(d.height(), room.height());
        EXPECT_LE(d.width(), room.width());
        if (c.scrolls >= 0) {
            EXPECT_EQ(d.findChild<QScrollArea*>() != nullptr, c.scrolls == 1);
        }
        // OK and Cancel stay below the form, never inside what scrolls.
        for (int id : {1, 2}) {
            ASSERT_NE(Find(d, id), nullptr);
            EXPECT_EQ(Find(d, id)->parentWidget(), &d);
        }
        // A label that only repeats its box's caption is left out.
        for (QLabel* l : d.findChildren<QLabel*>()) EXPECT_NE(l->text(), "Mode") << c.rows;
        // Rows 0 and 37 stand outside any box (remainders 0 and 1 on division by 3), row 2 is in
        // one.
        if (c.rows == 40) {
            // The form's own rows go on in a second column; group boxes follow them.
            EXPECT_GT(Left(d, 1000 + 37), Left(d, 1000));
            EXPECT_GT(Left(d, 1000 + 2), Left(d, 1000 + 37));
        }
        if (c.rows == 6) {
            EXPECT_EQ(Left(d, 1000 + 4), Left(d, 1000));
        }
    }
}

TEST(DialogFramework, RanksPlaceRowsAndBoxesWhileTheExchangeKeepsTableOrder)
{
    TallModel m;
    DialogTable<TallModel> t{902, "Ranked", {}};
    // Table order 0, 1, 2; form order 2, 0, 1; boxes B before A.
    t.controls.push_back(TR::Float(1000, "a0", Elem(&TallModel::v, 0), 0, 1).In("A").Rank(20));
    // A lower rank comes first, and a box takes its place from the ranks of its rows: 10 puts B
    // ahead of A with 20 and 21.
    t.controls.push_back(TR::Float(1001, "a1", Elem(&TallModel::v, 1), 0, 1).In("A").Rank(21));
    t.controls.push_back(TR::Float(1002, "b0", Elem(&TallModel::v, 2), 0, 1).In("B").Rank(10));
    CTableDialog d(t, m);
    d.InitDialog();
    d.show();
    QCoreApplication::processEvents();
    auto* a = Find(d, 1000)->parentWidget();
    auto* b = Find(d, 1002)->parentWidget();
    ASSERT_NE(a, b);
    // Compares in reading order, height first and then the left edge, so B passes whether it
    // stands above A or beside it on the left. The factor only has to exceed any x in the dialog.
    EXPECT_LT(b->mapTo(&d, QPoint(0, 0)).y() * 10000 + b->mapTo(&d, QPoint(0, 0)).x(),
              a->mapTo(&d, QPoint(0, 0)).y() * 10000 + a->mapTo(&d, QPoint(0, 0)).x());
    EXPECT_LT(Find(d, 1000)->mapTo(a, QPoint(0, 0)).y(), Find(d, 1001)->mapTo(a, QPoint(0, 0)).y());
    // The first row of the table is checked first, whatever the form's order: its refusal
    // comes before the row placed above it is read.
    PromptRecorder boxes;
    Find<QLineEdit>(d, 1000)->setText("5");
    // 0.5 is within 0 to 1 and would be stored if its row were reached, so a zero in v[2] shows
    // that the exchange stopped at the first row.
    Find<QLineEdit>(d, 1002)->setText("0.5");
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(m.v[2], 0.f);
}
