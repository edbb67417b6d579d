#pragma once

#include <QList>
#include <QListView>
#include <QSet>

#include "BrelvoMac/AccessibleCurrentRow.h"
#include "icons/IconLibraryItem.h"

class IconPreviewCache;
class IconLibraryGridModel;

// The card grid of the Icons & Emojis page. Cards are painted, not built as widgets, so only the
// rows in view cost anything; previews come from the preview cache. The grid grows to its full
// height and leaves scrolling to the page around it. From the keyboard, Tab reaches the grid,
// the arrows move between cards and Return or Space runs the focused card's main action.
class IconLibraryGridView : public AccessibleCurrentRowView<QListView>
{
    Q_OBJECT

public:
    static constexpr int kMinimumCardWidth = 156;
    static constexpr int kMaximumCardWidth = 190;
    static constexpr int kSpacing = 14;
    static constexpr int kCardHeight = 214;

    explicit IconLibraryGridView(IconPreviewCache& previews, QWidget* parent = nullptr);

    void setItems(const QList<IconLibraryItem>& items, const QSet<IconLibraryItemKey>& favorites,
                  bool canAdd, bool canReplace);
    const QList<IconLibraryItem>& items() const;
    bool canAdd() const { return m_canAdd; }
    bool canReplace() const { return m_canReplace; }
    bool isFavorite(const IconLibraryItemKey& key) const { return m_favorites.contains(key); }

    // The card geometry the delegate paints and hit-tests, relative to the card's rectangle.
    enum class Part { none, favorite, add, replace, card };
    static QRect partRect(const QRect& card, Part part);
    Part partAt(const QPoint& viewportPoint, int* row = nullptr) const;

    // The card menu's entries, favourite, add and replace, each with its Alt letter.
    static QStringList menuTitles(bool isFavorite);
    // Runs a card's action as a click would (tests).
    void trigger(int row, Part part);
    // What Return runs on a card: Add, else Replace where only that is available; none when
    // neither is.
    Part mainAction() const;
    // The card's name for screen readers: the item's title and its library.
    QString accessibleCardName(int row) const;

    QSize sizeHint() const override;

signals:
    void favoriteToggled(const IconLibraryItemKey& key);
    void addRequested(const IconLibraryItem& item);
    void replaceRequested(const IconLibraryItem& item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void updateGeometryForWidth();
    // The card's menu: favourite, add and replace.
    void showCardMenu(int row, const QPoint& globalPosition);
    void showCurrentCardMenu();

    IconLibraryGridModel* m_model = nullptr;
    QSet<IconLibraryItemKey> m_favorites;
    bool m_canAdd = false;
    bool m_canReplace = false;
    int m_lastHeight = -1;
};
