/*
 * Builds the fixed-size content of the start assistant from nested layouts, and paints its cards,
 * recent rows and badge by hand. The view holds no project logic: a click on a start action, a
 * recent row or a button calls the matching function in m_actions if one is set, passing the
 * preset or path where it takes one. The preset selector is the one source of the chosen size, so
 * the column that creates it has to be built before the column that reads it. The launch
 * preference is shared through QSettings, and the checkbox is read again whenever the view is
 * shown or its window becomes active. Labels carry a tint property so that a palette change can
 * recolour them later.
 */
#include "BrelvoMac/StartAssistant/StartAssistantView.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "BrelvoMac/Help/InterfaceTextStyles.h"
#include "BrelvoMac/LiteralButtonText.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"
#include "BrelvoMac/StartAssistant/StartAssistantPresetSelector.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/SymbolIcons.h"
#include "rendering/SystemColors.h"

namespace {

using InterfaceTextStyles::Style;
using InterfaceTextStyles::withOpacity;

// The same organisation and application name as the launch coordinator uses, so both read and
// write one store. QSettings cannot be copied, so the object has to be returned directly from the
// return statement; a named local would not compile.
QSettings defaults()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// Lets mouse events fall through to the widget beneath, so that a click on the text still counts
// as a click on the row that holds it. The label is returned so the call can be nested in
// addWidget.
QLabel* passive(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* secondaryText(const QString& text, Style style, bool wraps, QWidget* parent)
{
    QLabel* label = passive(InterfaceTextStyles::label(text, style, QFont::Normal, wraps, parent));
    // The tag is what changeEvent looks for. The colour set on the next line is computed from the
    // palette of this moment, so without the tag the label would keep it after a switch between
    // light and dark.
    label->setProperty("startAssistantTint", QStringLiteral("secondary"));
    InterfaceTextStyles::setColor(label, InterfaceTextStyles::secondary(parent->palette()));
    return label;
}

// A one-line secondary text that ends in an ellipsis when the row is too narrow for it.
ElidedLabel* oneLineSecondary(const QString& text, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(InterfaceTextStyles::font(Style::callout));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setProperty("startAssistantTint", QStringLiteral("secondary"));
    InterfaceTextStyles::setColor(label, InterfaceTextStyles::secondary(parent->palette()));
    label->setFullText(text);
    return label;
}

// The symbol is rendered once, in the given colour and at the device pixel ratio the parent has at
// construction. Like the texts, it lets the mouse through to the row.
QLabel* symbolImage(const QString& symbol, const QColor& color, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPixmap(symbolPixmap(symbol, color, side, parent->devicePixelRatioF()));
    return label;
}

// A symbol beside a title, as one label would show them.
QWidget* titledSymbol(const QString& title, const QString& symbol, QWidget* parent,
                      double opacity = 1.0)
{
    // One colour serves both symbol and title, so a dimmed row fades them alike.
    const QColor color = withOpacity(InterfaceTextStyles::primary(parent->palette()), opacity);
    auto* holder = new QWidget(parent);
    // The attribute covers the holder's children too, so the whole title area passes its clicks on
    // to the card.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QFont font = InterfaceTextStyles::font(Style::headline);
    // The symbol follows the title's font: its side is the line height less 2, so a font 18 high
    // gets a symbol of 16.
    row->addWidget(symbolImage(symbol, color, QFontMetrics(font).height() - 2, holder));
    QLabel* text =
        InterfaceTextStyles::label(title, Style::headline, QFont::DemiBold, false, holder);
    text->setObjectName(QStringLiteral("actionTitle"));
    // At full opacity the title keeps the colour the label was created with; only a dimmed title
    // needs its own.
    if (opacity < 1.0)
        InterfaceTextStyles::setColor(text, color);
    row->addWidget(passive(text));
    row->addStretch();
    return holder;
}

// Paints a card over the widget's whole rectangle: the fill first, then the border, then a focus
// ring if the widget has the focus. The painter lives only inside this function, so a caller may
// open its own painter on the same widget afterwards, but not hold one open during the call.
void paintCard(QWidget* widget, const QColor& fill, const QColor& border, double radius = 8)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(widget->rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(card, radius, radius);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the 1-wide border is inset by half its width: it then
    // covers 0 to 1 from the edge instead of being half cut off. The radius shrinks by the same
    // amount, from 8 to 7.5, to keep the corners parallel to the fill.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    if (widget->hasFocus()) {
        // The ring is 2 wide and inset by 1, so it covers 0 to 2 from the edge and hides the
        // border beneath it.
        painter.setPen(QPen(InterfaceTextStyles::accent(widget->palette()), 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

// A recent project: its file name shortened in the middle, the full path as its tooltip.
class RecentProjectRow : public QAbstractButton
{
public:
    RecentProjectRow(const QString& path, QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(path);
        // fileName() is empty for a path that ends in a slash, such as "/a/b/"; the full path is
        // shown then, so the row never goes without a name unless the path itself is empty.
        const QString name =
            QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
        setAccessibleName(name);
        // paintEvent doesn't draw the button's text. What the user sees is the elided label below,
        // so a change of name has to reach both.
        setText(literalButtonText(name));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        row->addWidget(symbolImage(QStringLiteral("doc"), InterfaceTextStyles::secondary(palette()),
                                   14, this));
        auto* label = new ElidedLabel(name, this, Qt::ElideMiddle);
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The stretch gives the name all the width the icon and spacing leave, and that width
        // decides how much of it is elided.
        row->addWidget(label, 1);
        row->addSpacing(8);
    }

protected:
    // Paints only a highlight, and nothing at all at rest, so the panel behind shows through.
    // Focus wins over hover: a row with both gets the stronger 0.18, not 0.08.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus() && !underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            withOpacity(InterfaceTextStyles::accent(palette()), hasFocus() ? 0.18 : 0.08));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    // The highlight depends on underMouse(), so the row asks for a repaint when the pointer enters
    // and again when it leaves; otherwise the old state could stay on screen.
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

// The window's backdrop, the regular material: the window colour.
class Footer : public QWidget
{
public:
    using QWidget::QWidget;
};

} // namespace

// Action rows

StartAssistantActionRow::StartAssistantActionRow(const QString& title, const QString& subtitle,
                                                 const QString& symbol, QColor accent,
                                                 StartAssistantVisualKind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_accent(accent)
{
    setCursor(Qt::PointingHandCursor);
    setText(title);
    setAccessibleName(title);
    setMinimumHeight(78);
    // Makes Qt repaint the card when the pointer enters or leaves, which paintEvent relies on for
    // its hover colours. That is why this class needs no enter and leave handlers of its own.
    setAttribute(Qt::WA_Hover);
    // Fixed vertically means the card takes the height its layout asks for, but at least the 78
    // set above; spare height goes to the stretch at the end of the column.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 12, 13, 12);
    row->setSpacing(13);
    row->addWidget(new StartAssistantActionGlyph(kind, accent, false, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(titledSymbol(title, symbol, this));
    m_subtitle = oneLineSecondary(subtitle, this);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1); // the row's spacing keeps at least 10 before what follows
    row->addWidget(symbolImage(QStringLiteral("chevron.right"),
                               InterfaceTextStyles::tertiary(palette()), 12, this));
    // The label already has this text; the call is here to set the accessible description as well.
    // It must come after m_subtitle is created, because setSubtitle uses the pointer unchecked.
    setSubtitle(subtitle);
}

// Keeps the visible text and the accessible description the same, so later changes should go
// through here and not straight to the label.
void StartAssistantActionRow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setFullText(subtitle);
    setAccessibleDescription(subtitle);
}

QString StartAssistantActionRow::subtitle() const
{
    // Returns the whole subtitle, even when the label has room for only part of it.
    return m_subtitle->fullText();
}

void StartAssistantActionRow::paintEvent(QPaintEvent*)
{
    const QColor fill = withOpacity(palette().color(QPalette::Base), underMouse() ? 0.95 : 0.72);
    paintCard(this, fill, withOpacity(m_accent, underMouse() ? 0.45 : 0.22));
}

StartAssistantComingSoonRow::StartAssistantComingSoonRow(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(70);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 11, 13, 11);
    row->setSpacing(13);
    // The whole row is drawn at this opacity: every colour of it carries the factor.
    row->addWidget(new StartAssistantActionGlyph(
        StartAssistantVisualKind::ovanti, withOpacity(SystemColors::systemPurple(), kOpacity), true,
        this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(titledSymbol(tr("Ovanti"), QStringLiteral("sparkles"), this, kOpacity));
    ElidedLabel* subtitle = oneLineSecondary(tr("Plan from a brief when the flow is ready."), this);
    // Replaces the "secondary" tag set by oneLineSecondary. With the old tag, the next palette
    // change would recolour this text at full strength and lose the row's dimming.
    subtitle->setProperty("startAssistantTint", QStringLiteral("mutedSecondary"));
    InterfaceTextStyles::setColor(subtitle,
                                  withOpacity(InterfaceTextStyles::secondary(palette()), kOpacity));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1); // the row's spacing keeps at least 10 before what follows
    QLabel* badge =
        InterfaceTextStyles::label(tr("Coming Soon"), Style::caption, QFont::DemiBold, false, this);
    // paintEvent finds the badge by this name to place the capsule; if the two names differ, the
    // badge has no background.
    badge->setObjectName(QStringLiteral("comingSoonBadge"));
    // These margins are the capsule's padding, since the capsule is drawn over the label's whole
    // geometry: 9 at the sides, 5 above and below.
    badge->setContentsMargins(9, 5, 9, 5);
    badge->setProperty("startAssistantTint", QStringLiteral("mutedSecondary"));
    InterfaceTextStyles::setColor(badge,
                                  withOpacity(InterfaceTextStyles::secondary(palette()), kOpacity));
    // Keeps the badge at the size of its text and margins, so the capsule stays tight around it.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(badge, 0, Qt::AlignVCenter);
}

void StartAssistantComingSoonRow::paintEvent(QPaintEvent*)
{
    // Each opacity is multiplied by kOpacity to match the dimmed children: the fill's 0.34 becomes
    // about 0.245 and the border's 0.1 becomes 0.072.
    paintCard(this, withOpacity(palette().color(QPalette::Button), 0.34 * kOpacity),
              withOpacity(InterfaceTextStyles::secondary(palette()), 0.1 * kOpacity));
    // The capsule behind the badge.
    if (const QWidget* badge = findChild<QLabel*>(QStringLiteral("comingSoonBadge"))) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(InterfaceTextStyles::secondary(palette()), 0.12 * kOpacity));
        // The badge is a direct child of this row, so its geometry is already in the row's
        // coordinates. Children are painted after their parent, which puts the text on top of the
        // capsule.
        const QRectF capsule = QRectF(badge->geometry());
        // A radius of half the height turns the short sides into half circles; a badge 24 high
        // gets 12.
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }
}

// The view

StartAssistantView::StartAssistantView(QStringList recentProjectURLs, Actions actions,
                                       QWidget* parent)
    : QWidget(parent)
    , m_recentProjectURLs(std::move(recentProjectURLs))
    , m_actions(std::move(actions))
{
    // The layouts below divide this fixed area. The coordinator also reads this size, through the
    // scroll area, to decide how large its window should be.
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* main = new QHBoxLayout;
    main->setContentsMargins(24, 24, 24, 18);
    main->setSpacing(24);
    // brandPanel() must run before startColumn(): it creates m_selector, which startColumn() reads
    // and connects to without a null check.
    main->addWidget(brandPanel());
    // Takes the width that is left: 720 less the two margins of 24, the brand panel's 222 and the
    // spacing of 24 makes 426.
    main->addWidget(startColumn(), 1);
    stack->addLayout(main, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    stack->addWidget(divider);
    stack->addWidget(footer());
}

// Asks the selector each time; the view keeps no copy that could go out of date.
ProjectPreset StartAssistantView::selectedPreset() const
{
    return m_selector->selectedPreset();
}

QWidget* StartAssistantView::brandPanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(222);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new StartAssistantAppMark(panel));

    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    names->addWidget(
        InterfaceTextStyles::label(tr("Brelvo"), Style::largeTitle, QFont::DemiBold, false, panel));
    names->addWidget(
        secondaryText(tr("Create local-first carousel projects."), Style::callout, true, panel));
    column->addLayout(names);

    auto* size = new QVBoxLayout;
    size->setSpacing(6);
    QLabel* sizeLabel = InterfaceTextStyles::label(tr("Project Size"), Style::caption,
                                                   QFont::DemiBold, false, panel);
    sizeLabel->setProperty("startAssistantTint", QStringLiteral("secondary"));
    InterfaceTextStyles::setColor(sizeLabel, InterfaceTextStyles::secondary(palette()));
    size->addWidget(sizeLabel);
    // The starting size is chosen here alone. startColumn() reads it back from the selector, so
    // the first subtitle always agrees with it.
    m_selector = new StartAssistantPresetSelector(ProjectPreset::instagramPortrait, panel);
    sizeLabel->setBuddy(m_selector);
    size->addWidget(m_selector);
    column->addLayout(size);
    // The stretch pushes the button to the bottom of the panel, and the spacing after it keeps a
    // gap even when the stretch shrinks to nothing.
    column->addStretch(1);
    column->addSpacing(8);

    m_open = new QPushButton(symbolIcon(QStringLiteral("folder")), tr("Open Project..."), panel);
    m_open->setMinimumHeight(34);
    m_open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_open->setDefault(true);
    m_open->setFocus(); // a plain button, so nothing on the cards looks chosen at first
    connect(m_open, &QPushButton::clicked, this, [this] {
        // Every action is optional, and calling an empty std::function throws, hence the check
        // here and in the other click handlers. A handler may close the window: the coordinator
        // disposes of it with deleteLater(), so this view still exists when the call returns.
        if (m_actions.onOpenProject)
            m_actions.onOpenProject();
    });
    column->addWidget(m_open);
    return panel;
}

QWidget* StartAssistantView::startColumn()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(secondaryText(tr("Start"), Style::headline, false, panel));
    const ProjectPreset initial = m_selector->selectedPreset();
    m_blank = new StartAssistantActionRow(
        tr("Blank Project"), StartAssistantDecisions::blankProjectSubtitle(initial),
        QStringLiteral("rectangle.portrait"), SystemColors::systemBlue(),
        StartAssistantVisualKind::blank, panel);
    m_framework = new StartAssistantActionRow(
        tr("Use a Framework"), tr("Use this size with a proven slide sequence."),
        QStringLiteral("rectangle.stack"), SystemColors::systemIndigo(),
        StartAssistantVisualKind::framework, panel);
    connect(m_selector, &StartAssistantPresetSelector::selectedPresetChanged, this,
            [this](ProjectPreset preset) {
                // Only the blank row describes the chosen size, so only its subtitle follows the
                // selector; the framework row's text holds for any size.
                m_blank->setSubtitle(StartAssistantDecisions::blankProjectSubtitle(preset));
            });
    // The preset at the moment of the click.
    connect(m_blank, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onBlankProject)
            m_actions.onBlankProject(m_selector->selectedPreset());
    });
    connect(m_framework, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onFrameworkProject)
            m_actions.onFrameworkProject(m_selector->selectedPreset());
    });
    column->addWidget(m_blank);
    column->addWidget(m_framework);
    column->addWidget(new StartAssistantComingSoonRow(panel));
    column->addWidget(recentProjectsPanel());
    column->addStretch(1);
    return panel;
}

QWidget* StartAssistantView::recentProjectsPanel()
{
    // The class adds only a painted background. It has no Q_OBJECT because moc does not support
    // classes local to a function, so it cannot declare signals or slots.
    class Panel : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            paintCard(this, withOpacity(palette().color(QPalette::Button), 0.44),
                      withOpacity(InterfaceTextStyles::secondary(palette()), 0.11));
        }
    };
    auto* panel = new Panel(this);
    panel->setObjectName(QStringLiteral("recentProjects"));
    panel->setMinimumHeight(82);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(
        symbolImage(QStringLiteral("clock"), InterfaceTextStyles::secondary(palette()), 14, panel));
    header->addWidget(InterfaceTextStyles::label(tr("Recent Projects"), Style::headline,
                                                 QFont::DemiBold, false, panel));
    header->addStretch();
    stack->addLayout(header);

    // The rows show this result, while recentProjectURLs() still returns the list as it was passed
    // in, so the two need not match. The list is read once; a later change to the recent documents
    // does not reach an existing view.
    const QStringList listed = StartAssistantDecisions::listedRecentProjects(m_recentProjectURLs);
    if (listed.isEmpty()) {
        // With nothing to list, a single text takes the place of the rows and m_recentRows stays
        // empty.
        QLabel* empty =
            secondaryText(tr("No recent Brelvo projects."), Style::callout, false, panel);
        empty->setObjectName(QStringLiteral("noRecentProjects"));
        empty->setMinimumHeight(32);
        stack->addWidget(empty);
    } else {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(6);
        for (const QString& path : listed) {
            auto* row = new RecentProjectRow(path, panel);
            // The path is captured by value because the loop variable refers into a local list
            // that is gone by the time the row is clicked.
            connect(row, &QAbstractButton::clicked, this, [this, path] {
                if (m_actions.onOpenRecentProject)
                    m_actions.onOpenRecentProject(path);
            });
            rows->addWidget(row);
            // Appended in display order, which recentProjectRows() promises its callers.
            m_recentRows.append(row);
        }
        stack->addLayout(rows);
    }
    return panel;
}

QWidget* StartAssistantView::footer()
{
    auto* bar = new Footer(this);
    bar->setMinimumHeight(76);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 16, 24, 28);
    m_showAtLaunch = new QCheckBox(tr("Show This Window at Launch"), bar);
    // The box gets its stored state before the connection below exists, so building the footer
    // writes nothing to the settings.
    refreshShowAtLaunch();
    connect(m_showAtLaunch, &QCheckBox::toggled, this, [](bool on) {
        // The choice is stored at once, on each toggle. A fresh QSettings object is used each
        // time, and its destructor sees to it that the change is written out.
        defaults().setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), on);
    });
    row->addWidget(m_showAtLaunch);
    row->addStretch();
    m_settings = new QPushButton(tr("Settings..."), bar);
    m_settings->setFlat(true);
    m_settings->setCursor(Qt::PointingHandCursor);
    m_settings->setObjectName(QStringLiteral("settingsLink"));
    connect(m_settings, &QPushButton::clicked, this, [this] {
        if (m_actions.onOpenSettings)
            m_actions.onOpenSettings();
    });
    row->addWidget(m_settings);
    return bar;
}

void StartAssistantView::refreshShowAtLaunch()
{
    // Without the blocker, setChecked() would emit toggled and the handler in footer() would write
    // the value straight back. On a first run that would turn the mere default into a stored
    // choice.
    const QSignalBlocker blocker(m_showAtLaunch);
    // A missing key counts as true, the same default that StartAssistantPreferences::showAtLaunch
    // uses; the two must agree, or the box would show something other than what the launch does.
    m_showAtLaunch->setChecked(
        defaults()
            .value(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), true)
            .toBool());
}

void StartAssistantView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The coordinator shows an existing window again instead of building a new one, so the
    // preference may have changed since the view was last visible.
    refreshShowAtLaunch();
}

void StartAssistantView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The settings window may have changed the preference meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshShowAtLaunch();
    if (event->type() == QEvent::PaletteChange) {
        // The search goes through all levels, so it also reaches labels inside the rows and
        // panels. A label without the tag yields an empty string, matches neither case and is left
        // as it is.
        for (QLabel* label : findChildren<QLabel*>()) {
            const QString tint = label->property("startAssistantTint").toString();
            if (tint == QLatin1String("secondary"))
                InterfaceTextStyles::setColor(label, InterfaceTextStyles::secondary(palette()));
            else if (tint == QLatin1String("mutedSecondary"))
                InterfaceTextStyles::setColor(label,
                                              withOpacity(InterfaceTextStyles::secondary(palette()),
                                                          StartAssistantComingSoonRow::kOpacity));
        }
    }
}

void StartAssistantView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}
