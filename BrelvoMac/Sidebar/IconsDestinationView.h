#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "model/Slide.h"

class AdaptiveTileGrid;
class EmptySidebarDestinationState;
class IconLibraryGridView;
class IconPreviewCache;
class ProjectDocumentEditor;
class QComboBox;
class QLineEdit;
class SidebarDestinationContainer;
struct IconLibraryItem;

// The Icons & Emojis page: one icon set at a time, narrowed by scope and search, as a grid of
// cards that favourite, add or replace icons. Favourites and recents are the user's and shared
// by every window; the query, set and scope belong to this window.
class IconsDestinationView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;

    explicit IconsDestinationView(EditorSource editor, QWidget* parent = nullptr);
    ~IconsDestinationView() override;

    // The selected slide and the selected icon overlay id of the window; re-reads the shared
    // favourites and recents.
    void refresh(const std::optional<Slide>& selectedSlide,
                 const std::optional<QString>& selectedIconOverlayId);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString providerRawValue() const { return m_providerRawValue; }
    void setProviderRawValue(const QString& raw); // a user's change: the scope is normalized
    QString scopeRawValue() const { return m_scopeRawValue; }
    void setScopeRawValue(const QString& raw);
    // Rewrites stored strings that name nothing usable; run when the page is shown.
    void normalizeProviderAndScope();

    void toggleFavorite(const IconLibraryItem& item);
    void addToSlide(const IconLibraryItem& item);
    void replaceSelectedIcon(const IconLibraryItem& item);

    IconLibraryGridView* grid() const { return m_grid; }
    SidebarDestinationContainer* container() const { return m_container; }
    QComboBox* scopePicker() const { return m_scope; }
    IconPreviewCache& previews() const { return *m_previews; }

signals:
    // The window's icon overlay selection: the new id, or empty for none.
    void selectedIconOverlayIdChanged(const QString& id);

private:
    void rebuild();
    void recordRecent(const IconLibraryItem& item);

    EditorSource m_editor;
    std::unique_ptr<IconPreviewCache> m_previews;
    SidebarDestinationContainer* m_container = nullptr;
    AdaptiveTileGrid* m_metrics = nullptr;
    QComboBox* m_provider = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_scope = nullptr;
    EmptySidebarDestinationState* m_empty = nullptr;
    IconLibraryGridView* m_grid = nullptr;

    std::optional<Slide> m_slide;
    std::optional<QString> m_selectedIconId;
    QString m_searchText;
    QString m_providerRawValue;
    QString m_scopeRawValue = QStringLiteral("all");
    bool m_rebuilding = false;
};
