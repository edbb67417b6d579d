#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include "rendering/AnalogFilmGrain.h"

// The first pass's picture layer of each bitmap of one slide (its background, picture with its
// look, placeholder and layout backdrop, before any object), kept between renders that change
// only the objects or the panel looks over them: those start from the layer instead of drawing
// the picture again. Any thread; the layers of one key at a time.
class KeptPictureLayers
{
public:
    // From now on the layers are those of `key` (the slide's picture layer and its sizes); a
    // different key drops the layers kept so far.
    void use(const QString& key);
    // Whether layers are kept under `key`, so that a render under it starts from them.
    bool holds(const QString& key) const;

    // The layer kept under `key` for the bitmap `part`, or a null image.
    QImage layer(const QString& key, const QString& part) const;
    // Keeps `layer` for `part` under `key`, unless another key is in use by then.
    void keep(const QString& key, const QString& part, QImage layer);

    // The panel looks' grains of the last render of `part`: the next, of other objects over the
    // same picture, grains only the rows they changed.
    AnalogFilmGrain::GrainMemory grain(const QString& key, const QString& part) const;
    void rememberGrain(const QString& key, const QString& part,
                       AnalogFilmGrain::GrainMemory memory);

private:
    mutable QMutex m_mutex;
    QString m_key;
    QHash<QString, QImage> m_layers;
    QHash<QString, AnalogFilmGrain::GrainMemory> m_grains;
};
