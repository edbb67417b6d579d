#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Sidebar/AssetLibraryCard.h"
#include "BrelvoMac/Sidebar/AssetLibraryDestinationView.h"
#include "BrelvoMac/Stock/GiphyLibrary.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class AnimatedGIFImageView;
class QLabel;
class QMenu;
class QPushButton;
class RemoteImageView;

// A GIPHY item's preview: its stored bytes animated, else its still image, else the
// placeholder, with the content type in a corner capsule.
class GiphyLibraryPreview : public QWidget
{
    Q_OBJECT

public:
    explicit GiphyLibraryPreview(QWidget* parent = nullptr);

    void show(const Asset& asset, const ManagedFileMap& managedFiles);
    bool isAnimated() const;
    RemoteImageView* still() const { return m_still; }
    QString kindBadge() const; // "GIF" or "STICKER"

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStill();

    RemoteImageView* m_still = nullptr;
    AnimatedGIFImageView* m_animation = nullptr;
    QLabel* m_kind = nullptr;
    QString m_shownKey;
    std::optional<QUrl> m_stillURL;
    quint64 m_generation = 0;
};

// One GIPHY item of the library page: preview, title, detail, usage and the actions menu.
class GiphyLibraryCard : public AssetLibraryCardFrame
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> useOnSlide;
        std::function<void()> deleteAsset;
    };

    GiphyLibraryCard(Actions actions, QWidget* parent = nullptr);

    void show(const Asset& asset, const AssetLibraryUsage& usage,
              const ManagedFileMap& managedFiles, bool canUse);
    QMenu* buildMenu(QWidget* parent) const override;
    GiphyLibraryPreview* preview() const { return m_preview; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Actions m_actions;
    bool m_canUse = false;
    GiphyLibraryPreview* m_preview = nullptr;
};

// The GIPHY library page: the project's GIPHY items counted, filtered, searched and previewed,
// placed on the selected slide, opened on GIPHY or deleted, and the GIPHY sheet to import more.
class GiphyDestinationView : public AssetLibraryDestinationView
{
    Q_OBJECT

public:
    explicit GiphyDestinationView(EditorSource editor, QWidget* parent = nullptr);

    void refresh(const Project& project, const std::optional<Slide>& selectedSlide,
                 const ManagedFileMap& managedFiles);

    // The page's operations.
    void openSearch();
    void useOnSlide(const Asset& asset);
    void deleteAsset(const QString& id);

    GiphyLibrary::Metrics metrics() const { return GiphyLibrary::metrics(m_items, m_usage); }
    QList<GiphyLibraryCard*> cards() const;
    QPushButton* searchButton() const { return m_open; }

signals:
    void selectedMediaOverlayIdChanged(const QString& id);

protected:
    void showCards() override;

private:
    QPushButton* m_open = nullptr;
};
