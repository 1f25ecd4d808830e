// The window of the technique chooser, dialog 263.
#include "document/ui/CTechniqueDlg.h"

#include "app/CRoApp.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : int {
    IDC_TECHNIQUE_LIST = 1120,
    IDC_TECHNIQUE_TREE = 1721,
    IDC_POLAROGRAPHIC = 122,
    IDC_VIEW_AS_TREE = 1722,
    IDC_SHOW_ON_STARTUP = 1712,
    IDC_SHOW_FOR_NEW = 1717,
    IDC_USE_AS_DEFAULT = 1714,
    IDC_ALWAYS_PARAMS = 1715,
    IDC_RUN_PROMPT = 1713,
    IDC_HELP_BUTTON = 57670,
    IDC_TECH_HELP = 1723,
    IDC_UNUSED_EDIT = 349,
};
constexpr int kDialogId = 263;
constexpr uint32_t kHelpBase = 0x20000;
constexpr int kTechniqueRole = Qt::UserRole;

QString Ctl(int id) { return QStringLiteral("ctl_%1").arg(id); }

// The compiled help file beside the program, opened at the topic.
void OpenHelpFile(uint32_t nContext)
{
    QUrl url = QUrl::fromLocalFile(
        QString::fromStdString(vnk::ProgramFolder() + "/" + vnk::ProgramName() + ".chm"));
    url.setFragment(QString::number(nContext));
    QDesktopServices::openUrl(url);
}

bool HelpAvailable()
{
    if (CRoApp* app = CRoApp::Instance(); app && app->IsOldHelp()) return false;
    return vnk::FileExists(vnk::ProgramFolder() + "/" + vnk::ProgramName() + ".chm");
}

class CTechniqueWindow : public QDialog {
public:
    CTechniqueWindow(CTechniqueDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
    {
        setObjectName(QStringLiteral("dlg_%1").arg(kDialogId));
        Build();
        Fill();
    }

    // Whatever closed the window: the technique and the polarographic flag follow the
    // selected row once more.
    void Finish()
    {
        const int row = SelectedRow();
        if (row != CTechniqueDlg::kNoTechnique) {
            m_dlg.m_nRow = row;
            m_dlg.m_nTechnique = CTechniqueDlg::RowTechnique(row);
            if (!CTechniqueDlg::IsPolarographicRow(row)) m_dlg.m_bPolarographic = 0;
        }
    }

    void accept() override
    {
        if (m_dlg.m_nTechnique == CTechniqueDlg::kNoTechnique) {
            vnk::Prompt::MessageBox("Please select a technique.");
            return;
        }
        g_bViewAsTree = m_viewAsTree->isChecked() ? 1 : 0;
        g_bShowOnStartup = m_showOnStartup->isChecked() ? 1 : 0;
        g_bShowOnNewDocument = m_showForNew->isChecked() ? 1 : 0;
        g_bAlwaysShowParams = m_alwaysParams->isChecked() ? 1 : 0;
        g_bRunNow = m_runPrompt->isChecked() ? 1 : 0;
        m_dlg.m_bUseAsDefault = m_useAsDefault->isChecked() ? 1 : 0;
        QDialog::accept();
        for (const auto& [category, item] : m_categories)
            g_mapCategoryExpanded[CTechniqueDlg::CategoryKey(category)] =
                item->isExpanded() ? 1 : 0;
    }

private:
    QCheckBox* Check(int id, const char* text, QGridLayout* grid, int row, int col)
    {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(Ctl(id));
        grid->addWidget(box, row, col);
        return box;
    }

    QPushButton* Button(int id, const char* text, QHBoxLayout* row)
    {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(Ctl(id));
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    }

    void Build()
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(
            QStringLiteral("&Technique Selection (type 'cv' to select CV, etc.):"), this);
        layout->addWidget(label);

        // List and tree share one place; "View as tree" shows one of them.
        m_views = new QStackedWidget(this);
        m_list = new QListWidget(m_views);
        m_list->setObjectName(Ctl(IDC_TECHNIQUE_LIST));
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree = new QTreeWidget(m_views);
        m_tree->setObjectName(Ctl(IDC_TECHNIQUE_TREE));
        m_tree->setHeaderHidden(true);
        m_tree->setColumnCount(1);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_views->addWidget(m_list);
        m_views->addWidget(m_tree);
        layout->addWidget(m_views, 1);
        label->setBuddy(m_list);

        auto* grid = new QGridLayout;
        m_polarographic = Check(IDC_POLAROGRAPHIC, "&Polarographic Mode", grid, 0, 0);
        m_viewAsTree = Check(IDC_VIEW_AS_TREE, "&View as tree", grid, 0, 1);
        m_showOnStartup = Check(IDC_SHOW_ON_STARTUP, "&Show on startup", grid, 1, 0);
        m_showForNew = Check(IDC_SHOW_FOR_NEW, "Show for &new documents", grid, 1, 1);
        m_useAsDefault = Check(IDC_USE_AS_DEFAULT, "Use current tech on startup", grid, 2, 0);
        m_alwaysParams = Check(IDC_ALWAYS_PARAMS, "Always confirm parameters", grid, 2, 1);
        m_runPrompt = Check(IDC_RUN_PROMPT, "Run prompt after params", grid, 3, 0);
        layout->addLayout(grid);

        auto* edit = new QLineEdit(this);
        edit->setObjectName(Ctl(IDC_UNUSED_EDIT));
        edit->hide();

        auto* buttons = new QHBoxLayout;
        QPushButton* ok = Button(vnk::IDOK, "OK", buttons);
        ok->setDefault(true);
        QPushButton* cancel = Button(vnk::IDCANCEL, "Cancel", buttons);
        QPushButton* help = Button(IDC_HELP_BUTTON, "Help", buttons);
        m_techHelp = Button(IDC_TECH_HELP, "Tech &Help", buttons);
        layout->addLayout(buttons);

        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [] {
            if (CRoApp* app = CRoApp::Instance()) app->WinHelp(kHelpBase + kDialogId, HELP_CONTEXT);
        });
        connect(m_techHelp, &QPushButton::clicked, this, [this] {
            m_dlg.m_bHelpFollows = 1;
            m_dlg.m_bHelpForced = 1;
            FollowHelp();
        });
        // Selection, not the current item: a view that takes the focus makes its first item
        // current without selecting it.
        connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
            const int row = SelectedRow();
            if (!m_syncing && row != CTechniqueDlg::kNoTechnique) OnListRow(row);
        });
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            OnListRow(m_list->row(item));
            accept();
        });
        connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
            const QList<QTreeWidgetItem*> items = m_tree->selectedItems();
            if (!m_syncing && !items.isEmpty()) OnTreeItem(items.front());
        });
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
            if (item->data(0, kTechniqueRole).toInt() == CTechniqueDlg::kNoTechnique) return;
            OnTreeItem(item);
            accept();
        });
        connect(m_polarographic, &QCheckBox::clicked, this, [this] {
            m_dlg.m_bPolarographic = m_dlg.m_bPolarographic ? 0 : 1;
            ShowPolarographicState();
            UpdateTexts();
            UpdateTitle();
        });
        connect(m_viewAsTree, &QCheckBox::toggled, this, [this](bool on) {
            m_dlg.m_bViewAsTree = on ? 1 : 0;
            ShowView();
        });
    }

    void Fill()
    {
        m_syncing = true;
        const int rows = CTechniqueDlg::RowCount();
        for (int r = 0; r < rows; ++r) {
            auto* item = new QListWidgetItem(m_list);
            item->setData(kTechniqueRole, CTechniqueDlg::RowTechnique(r));
        }
        const int row = CTechniqueDlg::RowOfTechnique(m_dlg.m_nTechnique);
        if (row != CTechniqueDlg::kNoTechnique) {
            m_list->setCurrentRow(row);
            m_dlg.m_nRow = row;
            m_dlg.m_nTechnique = CTechniqueDlg::RowTechnique(row);
        } else {
            m_list->setCurrentRow(-1);
            m_list->clearSelection();
            m_dlg.m_nRow = CTechniqueDlg::kNoTechnique;
        }

        for (int c = 0; c < CTechniqueDlg::kCategoryCount; ++c) {
            auto* item =
                new QTreeWidgetItem(m_tree, {QString::fromUtf8(CTechniqueDlg::CategoryText(c))});
            item->setData(0, kTechniqueRole, CTechniqueDlg::kNoTechnique);
            m_categories.emplace_back(c, item);
        }
        for (int r = 0; r < rows; ++r) {
            const int32_t t = CTechniqueDlg::RowTechnique(r);
            auto* child =
                new QTreeWidgetItem(m_categories[CTechniqueDlg::CategoryOfTechnique(t)].second);
            child->setData(0, kTechniqueRole, t);
        }
        for (auto it = m_categories.begin(); it != m_categories.end();) {
            if (it->second->childCount() == 0) {
                delete it->second;
                it = m_categories.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [category, item] : m_categories) {
            const auto stored = g_mapCategoryExpanded.find(CTechniqueDlg::CategoryKey(category));
            if (stored != g_mapCategoryExpanded.end() && stored->second == 1)
                item->setExpanded(true);
        }
        SelectTreeTechnique(m_dlg.m_nTechnique);
        m_syncing = false;

        ShowPolarographicState();
        UpdateTexts();
        UpdateTitle();

        m_viewAsTree->setChecked(m_dlg.m_bViewAsTree != 0);
        m_showOnStartup->setChecked(g_bShowOnStartup != 0);
        m_showForNew->setChecked(g_bShowOnNewDocument != 0);
        m_useAsDefault->setChecked(m_dlg.m_bUseAsDefault != 0);
        m_alwaysParams->setChecked(g_bAlwaysShowParams != 0);
        m_runPrompt->setChecked(g_bRunNow != 0);
        SizeToRows(rows);
        ShowView();
        if (!HelpAvailable()) m_techHelp->setEnabled(false);
    }

    // Every row shows its technique with all rows seeing the polarographic flag and only the
    // current technique's row the stripping flag.
    void UpdateTexts()
    {
        for (int r = 0; r < m_list->count(); ++r) {
            const int32_t t = CTechniqueDlg::RowTechnique(r);
            m_list->item(r)->setText(QString::fromStdString(CTechniqueDlg::RowText(
                r, m_dlg.m_bPolarographic, t == m_dlg.m_nTechnique ? m_dlg.m_bStripping : 0)));
        }
        for (const auto& entry : m_categories) {
            QTreeWidgetItem* category = entry.second;
            for (int i = 0; i < category->childCount(); ++i) {
                QTreeWidgetItem* child = category->child(i);
                const int32_t t = child->data(0, kTechniqueRole).toInt();
                const int row = CTechniqueDlg::RowOfTechnique(t);
                child->setText(0, QString::fromStdString(CTechniqueDlg::RowText(
                                      row, m_dlg.m_bPolarographic,
                                      t == m_dlg.m_nTechnique ? m_dlg.m_bStripping : 0)));
            }
        }
    }

    void UpdateTitle()
    {
        const std::string text = CTechniqueDlg::TechniqueText(
            m_dlg.m_nTechnique, m_dlg.m_bPolarographic, m_dlg.m_bStripping);
        if (!text.empty()) setWindowTitle(QString::fromStdString(text));
        else if (windowTitle().isEmpty())
            setWindowTitle(QStringLiteral("Electrochemical Techniques"));
    }

    // Enabled only on the rows of the techniques with a polarographic form; elsewhere
    // cleared, disabled and shown indeterminate.
    void ShowPolarographicState()
    {
        const bool enabled = CTechniqueDlg::IsPolarographicRow(SelectedRow());
        const int32_t before = m_dlg.m_bPolarographic;
        if (!enabled) m_dlg.m_bPolarographic = 0;
        m_polarographic->setTristate(!enabled);
        m_polarographic->setCheckState(!enabled                 ? Qt::PartiallyChecked
                                       : m_dlg.m_bPolarographic ? Qt::Checked
                                                                : Qt::Unchecked);
        m_polarographic->setEnabled(enabled);
        if (before != m_dlg.m_bPolarographic) UpdateTexts();
    }

    int SelectedRow() const
    {
        const QList<QListWidgetItem*> items = m_list->selectedItems();
        return items.isEmpty() ? CTechniqueDlg::kNoTechnique : m_list->row(items.front());
    }

    void SelectTreeTechnique(int32_t technique)
    {
        QTreeWidgetItem* found = nullptr;
        for (const auto& entry : m_categories)
            for (int i = 0; i < entry.second->childCount() && !found; ++i)
                if (entry.second->child(i)->data(0, kTechniqueRole).toInt() == technique)
                    found = entry.second->child(i);
        m_tree->setCurrentItem(found);
        if (!found) m_tree->clearSelection();
    }

    void OnListRow(int row)
    {
        m_dlg.m_nRow = row;
        m_dlg.m_nTechnique = CTechniqueDlg::RowTechnique(row);
        m_syncing = true;
        SelectTreeTechnique(m_dlg.m_nTechnique);
        m_syncing = false;
        SelectionChanged();
    }

    void OnTreeItem(QTreeWidgetItem* item)
    {
        m_dlg.m_nTechnique = item->data(0, kTechniqueRole).toInt();
        int row = CTechniqueDlg::kNoTechnique;
        for (int r = 0; r < m_list->count(); ++r)
            if (CTechniqueDlg::RowTechnique(r) == m_dlg.m_nTechnique) row = r;
        m_syncing = true;
        if (row != CTechniqueDlg::kNoTechnique) {
            m_list->setCurrentRow(row);
        } else {
            m_list->setCurrentRow(-1);
            m_list->clearSelection();
        }
        m_syncing = false;
        m_dlg.m_nRow = row;
        SelectionChanged();
    }

    void SelectionChanged()
    {
        ShowPolarographicState();
        UpdateTitle();
        FollowHelp();
    }

    void FollowHelp()
    {
        const bool forced = m_dlg.m_bHelpForced != 0;
        m_dlg.m_bHelpForced = 0;
        if (!m_dlg.m_bHelpFollows) return;
        if (!forced && m_dlg.m_nTechnique == CTechniqueDlg::kNoTechnique) return;
        CTechniqueDlg::ShowHelpTopic(CTechniqueDlg::HelpContext(m_dlg.m_nTechnique));
        m_dlg.m_bHelpWindowShown = 1;
        (m_dlg.m_bViewAsTree ? static_cast<QWidget*>(m_tree) : m_list)->setFocus();
    }

    void ShowView()
    {
        m_views->setCurrentWidget(m_dlg.m_bViewAsTree ? static_cast<QWidget*>(m_tree) : m_list);
        (m_dlg.m_bViewAsTree ? static_cast<QWidget*>(m_tree) : m_list)->setFocus();
    }

    // Tall enough for every row: the count used is kept within 13 to 41.
    void SizeToRows(int rows)
    {
        const int shown = std::clamp(rows, 13, 41);
        const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 2);
        int height = shown * rowHeight + 2 * m_list->frameWidth() + 4;
        // Within a screen of 800 rows (less the frame and the buttons): the list scrolls.
        int screenHeight = 800;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screenHeight = std::min(screenHeight, screen->availableGeometry().height());
        height = std::min(height, screenHeight - 280);
        m_list->setMinimumHeight(height);
        m_tree->setMinimumHeight(height);
        m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 6 + 2 * m_list->frameWidth());
        m_tree->setMinimumWidth(m_list->minimumWidth() + m_tree->indentation());
    }

    CTechniqueDlg& m_dlg;
    QStackedWidget* m_views = nullptr;
    QListWidget* m_list = nullptr;
    QTreeWidget* m_tree = nullptr;
    QCheckBox* m_polarographic = nullptr;
    QCheckBox* m_viewAsTree = nullptr;
    QCheckBox* m_showOnStartup = nullptr;
    QCheckBox* m_showForNew = nullptr;
    QCheckBox* m_useAsDefault = nullptr;
    QCheckBox* m_alwaysParams = nullptr;
    QCheckBox* m_runPrompt = nullptr;
    QPushButton* m_techHelp = nullptr;
    std::vector<std::pair<int, QTreeWidgetItem*>> m_categories;
    bool m_syncing = false;
};

} // namespace

int CTechniqueDlg::DoModal()
{
    HelpHandler installed = SetHelpHandler(nullptr);
    SetHelpHandler(installed ? std::move(installed) : HelpHandler(OpenHelpFile));
    CTechniqueWindow window(*this, m_pParent);
    const int result = window.exec() == QDialog::Accepted ? vnk::IDOK : vnk::IDCANCEL;
    window.Finish();
    m_bHelpWindowShown = 0;
    return result;
}
