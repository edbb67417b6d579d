/*
 * Edits the icons of a slide. refreshShown() copies the shown icon into m_icon and fills the
 * controls from it; a control's change then makes an altered icon from that copy and hands it to
 * edit(), which passes it to the document editor. Since edits start from m_icon and not from the
 * slide, the copy has to be refreshed after a change, or the next edit would start from old
 * values.
 */
#include "BrelvoMac/Inspector/IconOverlaysInspectorSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/EmojiLineEditFormats.h"
#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/CanvasObjectDisplayLabel.h"
#include "icons/IconLibraryCatalog.h"
#include "model/ProjectDocumentEditor.h"

using namespace IconInspectorEdits;

namespace {

// Commits on Return and on focus loss; a refresh never replaces text being typed.
class IconIdField final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onCommit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // The modified flag is set by typing and cleared by setText(), so merely passing through
        // the field commits nothing.
        if (isModified() && onCommit)
            onCommit();
    }
};

} // namespace

IconOverlaysInspectorSection::IconOverlaysInspectorSection(QWidget* parent)
    : ObjectInspectorSection(CanvasObjectReferenceKind::iconOverlay,
                             {tr("Icons"), tr("No icons"), tr("Add Icon"), tr("Icon"),
                              tr("Duplicate Icon"), tr("Delete Icon")},
                             parent)
{
    setObjectName(QStringLiteral("iconOverlaysInspectorSection"));
    QWidget* host = upperLayout()->parentWidget();
    // The icon pickers' titles can be long; they shrink to a few letters first.
    const auto addIconPicker = [this](const QString& title) {
        QComboBox* combo = addPicker(upperLayout(), title);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        return combo;
    };
    m_library = addIconPicker(tr("Library"));
    m_library->setObjectName(QStringLiteral("libraryPicker"));
    // The item shows the display name but carries the raw value, which the handler below converts
    // back; a value that names no provider makes no edit.
    for (IconOverlayProvider provider : IconLibraryCatalog::availableProviders())
        m_library->addItem(displayName(provider), rawValue(provider));
    connect(m_library, &QComboBox::activated, this, [this](int index) {
        if (const auto provider =
                iconOverlayProviderFromRawValue(m_library->itemData(index).toString()))
            edit([&](const IconOverlay& icon) { return withProvider(icon, *provider); });
    });

    m_suggestions = addIconPicker(tr("Icon"));
    m_suggestions->setObjectName(QStringLiteral("iconSuggestionPicker"));
    // The section's picker of which icon is edited is titled "Icon" too.
    m_suggestions->setAccessibleName(tr("Icon Symbol"));
    connect(m_suggestions, &QComboBox::activated, this, [this](int index) {
        const QString id = m_suggestions->itemData(index).toString();
        edit([&](const IconOverlay& icon) { return withSymbol(icon, id); });
    });

    auto* idRow = new QHBoxLayout;
    auto* idLabel = new QLabel(tr("Icon ID"), host);
    idLabel->setTextFormat(Qt::PlainText);
    auto* field = new IconIdField(host);
    new EmojiLineEditFormats(field);
    field->setObjectName(QStringLiteral("iconIdField"));
    field->setToolTip(tr("Use an icon identifier from the selected library."));
    field->setAccessibleName(tr("Icon ID"));
    field->onCommit = [this] { commitIconId(); };
    m_iconId = field;
    idRow->addWidget(idLabel);
    idRow->addWidget(field, 1);
    upperLayout()->addLayout(idRow);
    // Return and focus loss both lead to commitIconId(), whose check of the modified flag keeps
    // Return followed by leaving the field to one edit.
    connect(m_iconId, &QLineEdit::returnPressed, this, [this] { commitIconId(); });

    QVBoxLayout* lower = lowerLayout();
    // The rows hand back a whole edited icon, so the change given to edit() ignores the icon it
    // receives.
    const auto icon = objectRecord<IconOverlay>(m_icon, [this](const IconOverlay& edited) {
        edit([&](const IconOverlay&) { return edited; });
    });
    const auto iconBelow = icon.in(lower);
    m_color = iconBelow.colorField(tr("Color"), QStringLiteral("#111111"), &IconOverlay::colorHex);
    m_color->setObjectName(QStringLiteral("iconColorField"));
    // The member pointer lets one helper serve both sliders: with &UnitRect::x it reads frame.x
    // and changes that same component through withFrameComponent().
    const auto frameField = [this](double UnitRect::*component) {
        return InspectorField<IconOverlay, double>{
            [component](const IconOverlay& i) { return i.frame.*component; },
            [this, component](IconOverlay& i, double v) {
                i = withFrameComponent(i, component, v, project());
            }};
    };
    // The ranges given here are starting values; refreshShown() sets those that suit the shown
    // icon.
    m_x = iconBelow.slider(tr("X"), {0, 1, 0.01, 0}, inspectorPercent, frameField(&UnitRect::x));
    m_y = iconBelow.slider(tr("Y"), {0, 1, 0.01, 0}, inspectorPercent, frameField(&UnitRect::y));
    m_size = iconBelow.slider(
        tr("Size"), {IconInspectorEdits::minimumSize(), 1, 0.01, IconOverlay::defaultFrame.width},
        inspectorPercent,
        {[this](const IconOverlay& i) { return sizeRatio(i, project()); },
         [this](IconOverlay& i, double v) { i = withSize(i, v, project()); }});
    addShadowRows(icon.in(tailLayout()));
}

QList<ObjectInspectorSection::Row> IconOverlaysInspectorSection::rows() const
{
    QList<Row> list;
    // Counts positions from 1 and advances for every icon, whatever its title.
    qsizetype index = 1;
    for (const IconOverlay& icon : slide().iconOverlays) {
        const QString title = iconTitle(icon.provider, icon.symbolName);
        list.append({icon.id, CanvasObjectDisplayLabel::iconOverlay(icon, title, index++)});
    }
    return list;
}

const IconOverlay* IconOverlaysInspectorSection::shown() const
{
    // slide() is reached only when the context has a slide.
    return context().slide ? shownObject(slide().iconOverlays, shownId()) : nullptr;
}

void IconOverlaysInspectorSection::refreshShown()
{
    // Emptied first, so that with no icon shown m_icon stays empty and edit() does nothing.
    m_icon.reset();
    if (const IconOverlay* icon = shown())
        m_icon = *icon;
    if (!m_icon)
        return;
    const IconOverlay& icon = *m_icon;
    {
        // findData() gives -1 for a library the picker does not list, which leaves it blank.
        // Setting the index does not emit activated, so the refresh causes no edit.
        m_library->setCurrentIndex(m_library->findData(rawValue(icon.provider)));
        // The suggestions depend on the icon, so the list is rebuilt on each refresh.
        m_suggestions->clear();
        const bool drawsSymbols = icon.provider == IconOverlayProvider::sfSymbols;
        for (const QString& id : iconSuggestions(icon)) {
            const QString title = iconTitle(icon.provider, id);
            if (drawsSymbols)
                m_suggestions->addItem(symbolIcon(id), title, id);
            else
                m_suggestions->addItem(title, id);
        }
        // An identifier missing from the suggestions leaves this picker blank; the ID field still
        // shows it.
        m_suggestions->setCurrentIndex(m_suggestions->findData(icon.symbolName));
    }
    // Only text that is both focused and modified is kept. Focus alone does not hold back a
    // refresh, so an untouched field follows the document.
    if (!m_iconId->hasFocus() || !m_iconId->isModified()) {
        m_iconId->setText(icon.symbolName);
        m_iconId->setModified(false);
    }
    m_color->setVisible(icon.provider != IconOverlayProvider::emoji);
    // The room for the origin depends on the icon's frame and rotation, so both ranges are set
    // anew each time.
    setOriginRanges(m_x, m_y, icon.frame, icon.rotationDegrees);
    m_size->setRange(IconInspectorEdits::minimumSize(), IconInspectorEdits::maximumSize(project()));
}

void IconOverlaysInspectorSection::commitIconId()
{
    if (!m_iconId->isModified())
        return;
    // Cleared before the edit: a refresh that the edit sets off may then replace the text even
    // while the field has focus, and a following focus loss does not commit again.
    m_iconId->setModified(false);
    const QString typed = m_iconId->text();
    edit([&](const IconOverlay& icon) { return withSymbol(icon, typed); });
}

std::optional<QString> IconOverlaysInspectorSection::add()
{
    // Without a slide there is nowhere to append, and no identifier is returned.
    if (!context().slide)
        return std::nullopt;
    return editor().appendIconOverlay(IconOverlayProvider::lucide, IconOverlay::defaultSymbolName(),
                                      slide().id);
}

// The change gets the icon as last refreshed and returns the full replacement. The target is found
// by the identifier in m_icon, not by the one in the returned icon. With no icon or no slide, the
// change is not even called.
template <typename Change> void IconOverlaysInspectorSection::edit(const Change& change)
{
    if (m_icon && context().slide)
        editor().setIconOverlay(change(*m_icon), m_icon->id, slide().id);
}
