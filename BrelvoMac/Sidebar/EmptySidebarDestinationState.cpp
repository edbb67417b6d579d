/*
 * Stacks a picture, a title and a message between two equal stretches, which keep the group in the
 * middle when the widget is taller than its content.
 */
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"

#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

EmptySidebarDestinationState::EmptySidebarDestinationState(const QString& title,
                                                           const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_image = new QLabel(this);
    m_image->setAlignment(Qt::AlignCenter);
    // setSymbol writes to m_image, so the label must exist before this call.
    setSymbol(QStringLiteral("tray"));
    m_title = SidebarTextStyles::label(title, SidebarTextStyles::Style::title3, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_message = SidebarTextStyles::label(message, SidebarTextStyles::Style::secondary, this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_image);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addStretch();
}

QString EmptySidebarDestinationState::title() const
{
    return m_title->text();
}

QString EmptySidebarDestinationState::message() const
{
    return m_message->text();
}

// Changes both labels in place and leaves the symbol as it is, so one widget can serve several
// empty cases.
void EmptySidebarDestinationState::setTexts(const QString& title, const QString& message)
{
    m_title->setText(title);
    m_message->setText(message);
}

void EmptySidebarDestinationState::setSymbol(const QString& symbolName)
{
    // The Disabled mode asks the icon for its greyed variant, which sets the picture back behind
    // the title.
    m_image->setPixmap(symbolIcon(symbolName).pixmap(48, 48, QIcon::Disabled));
}
