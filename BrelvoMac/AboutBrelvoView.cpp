#include "BrelvoMac/AboutBrelvoView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/ReleaseInfo.h"

namespace {

constexpr int kIconSide = 96;
constexpr double kIconCornerRadius = 22;

QPixmap roundedIcon(const QIcon& icon, qreal devicePixelRatio)
{
    const int side = qRound(kIconSide * devicePixelRatio);
    QPixmap result(side, side);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), kIconCornerRadius * devicePixelRatio,
                        kIconCornerRadius * devicePixelRatio);
    painter.setClipPath(clip);
    if (!icon.isNull()) {
        painter.drawPixmap(
            0, 0,
            icon.pixmap(QSize(side, side))
                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        // Without an application icon the slot stays, as a plain tile with the initial.
        painter.fillPath(clip, QColor(0x2f, 0x6f, 0xd6));
        QFont font = painter.font();
        font.setPixelSize(side / 2);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("B"));
    }
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QPushButton* linkButton(const QString& title, const QUrl& url, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setWeight(QFont::Medium);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    QObject::connect(button, &QPushButton::clicked, button,
                     [url, button] { ExternalLinks::open(url, button->window()); });
    return button;
}

} // namespace

QString AboutBrelvoView::versionLine()
{
    return QStringLiteral("Version %1 (%2)")
        .arg(ReleaseInfo::version(), ReleaseInfo::sourceRevision());
}

AboutBrelvoView::AboutBrelvoView(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    setWindowTitle(tr("About Brelvo"));

    auto* icon = new QLabel(this);
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setPixmap(roundedIcon(QApplication::windowIcon(), devicePixelRatioF()));

    auto* name = plainLabel(tr("Brelvo"), this);
    QFont nameFont = name->font();
    nameFont.setPointSize(28);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);

    auto* version = plainLabel(versionLine(), this);
    version->setForegroundRole(QPalette::PlaceholderText);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(name);
    titles->addWidget(version);

    auto* credit = plainLabel(tr("Made by the Brelvo team."), this);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    links->addStretch();
    links->addWidget(linkButton(BrelvoLinks::websiteDomain(), BrelvoLinks::website(), this));
    links->addWidget(linkButton(BrelvoLinks::instagramHandle(), BrelvoLinks::instagram(), this));
    links->addStretch();
    auto* creditColumn = new QVBoxLayout;
    creditColumn->setSpacing(8);
    creditColumn->addWidget(credit);
    creditColumn->addLayout(links);

    auto* description = plainLabel(
        tr("Local-first native Linux carousel creation, export and video rendering."), this);
    description->setWordWrap(true);
    // A fixed width, so that the wrapped height below is the one the layout gives it.
    description->setFixedWidth(kDescriptionWidth);
    description->setMinimumHeight(description->heightForWidth(kDescriptionWidth));
    description->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(18);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addLayout(titles);
    layout->addLayout(creditColumn);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    // The height follows the content at the fixed width.
    setFixedHeight(layout->totalHeightForWidth(kWidth));
}
