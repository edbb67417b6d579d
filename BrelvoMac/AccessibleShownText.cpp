#include "BrelvoMac/AccessibleShownText.h"

#include <QAccessible>
#include <QSet>

#include <utility>

namespace {

// Main thread only, as the interfaces are. Never destroyed: interfaces may outlive statics.
QSet<AccessibleShownText*>& tracked()
{
    static auto* set = new QSet<AccessibleShownText*>;
    return *set;
}

// An event may make or drop interfaces, which track themselves: walks the set as it stood,
// passing over the trackers gone since.
void forEachTracked(void (AccessibleShownText::*act)())
{
    const QSet<AccessibleShownText*> all = tracked();
    for (AccessibleShownText* shown : all) {
        if (tracked().contains(shown))
            (shown->*act)();
    }
}

// What readers are told starts when the first one starts: until then nothing was read.
class ReaderStart final : public QAccessible::ActivationObserver
{
public:
    // One observer for the process, in static storage, so nothing is allocated that an optimised
    // build could leave without a reference; it takes itself off Qt's list as the process ends.
    static void watch() { static ReaderStart observer; }

    ReaderStart() { QAccessible::installActivationObserver(this); }
    ~ReaderStart() override { QAccessible::removeActivationObserver(this); }
    ReaderStart(const ReaderStart&) = delete;
    ReaderStart& operator=(const ReaderStart&) = delete;

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            forEachTracked(&AccessibleShownText::record);
    }
};

} // namespace

AccessibleShownText::AccessibleShownText(QAccessibleInterface* owner)
    : m_owner(owner)
{
    ReaderStart::watch();
    tracked().insert(this);
}

AccessibleShownText::AccessibleShownText(QObject* object)
    : m_object(object)
{
    ReaderStart::watch();
    tracked().insert(this);
}

AccessibleShownText::~AccessibleShownText()
{
    tracked().remove(this);
}

QAccessibleInterface* AccessibleShownText::interface() const
{
    if (m_owner)
        return m_owner;
    return m_object ? QAccessible::queryAccessibleInterface(m_object) : nullptr;
}

std::optional<AccessibleShownText::Texts> AccessibleShownText::read() const
{
    QAccessibleInterface* iface = interface();
    if (!iface || !iface->isValid())
        return std::nullopt;
    return Texts{iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                 iface->text(QAccessible::Value)};
}

void AccessibleShownText::record()
{
    if (QAccessible::isActive())
        m_told = read();
}

void AccessibleShownText::announce()
{
    if (!QAccessible::isActive())
        return;
    const std::optional<Texts> now = read();
    if (!now || now == m_told)
        return;
    const std::optional<Texts> before = std::exchange(m_told, now);
    if (!before)
        return;
    QAccessibleInterface* iface = interface();
    if (now->name != before->name) {
        QAccessibleEvent named(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    if (now->description != before->description) {
        QAccessibleEvent described(iface, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    // Readers take a value change only from a value interface (a combo box gets its own from Qt
    // and tells its choice in the description).
    if (now->value != before->value && iface->valueInterface()) {
        QAccessibleValueChangeEvent valued(iface, iface->valueInterface()->currentValue());
        QAccessible::updateAccessibility(&valued);
    }
}

void AccessibleShownText::announceAll()
{
    if (QAccessible::isActive())
        forEachTracked(&AccessibleShownText::announce);
}
