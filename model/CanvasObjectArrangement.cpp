#include "model/CanvasObjectArrangement.h"

#include <QSet>

#include <utility>

namespace CanvasObjectArrangement {

QList<CanvasObjectReference> arranged(const QList<CanvasObjectReference>& order,
                                      const QList<CanvasObjectReference>& chosen,
                                      MediaOverlayLayerMove move)
{
    const QSet<CanvasObjectReference> ids(chosen.cbegin(), chosen.cend());
    QList<CanvasObjectReference> result = order;
    const qsizetype count = result.size();
    switch (move) {
    case MediaOverlayLayerMove::front:
    case MediaOverlayLayerMove::back: {
        QList<CanvasObjectReference> moving;
        QList<CanvasObjectReference> staying;
        for (const CanvasObjectReference& reference : order)
            (ids.contains(reference) ? moving : staying).append(reference);
        result = move == MediaOverlayLayerMove::front ? staying + moving : moving + staying;
        break;
    }
    case MediaOverlayLayerMove::forward:
        for (qsizetype i = count - 2; i >= 0; --i) {
            if (ids.contains(result[i]) && !ids.contains(result[i + 1]))
                std::swap(result[i], result[i + 1]);
        }
        break;
    case MediaOverlayLayerMove::backward:
        for (qsizetype i = 1; i < count; ++i) {
            if (ids.contains(result[i]) && !ids.contains(result[i - 1]))
                std::swap(result[i], result[i - 1]);
        }
        break;
    }
    return result == order ? QList<CanvasObjectReference>() : result;
}

} // namespace CanvasObjectArrangement
