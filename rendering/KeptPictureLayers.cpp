/*
 * Holds images and grain memories for one current key, which only use() replaces. The other
 * methods compare the caller's key with it under the mutex, so a render still working for a
 * replaced key gets empty values back and its late results are dropped.
 */
#include "rendering/KeptPictureLayers.h"

#include <QMutexLocker>

void KeptPictureLayers::use(const QString& key)
{
    const QMutexLocker lock(&m_mutex);
    if (key == m_key)
        return;
    m_key = key;
    m_layers.clear();
    m_grains.clear();
}

bool KeptPictureLayers::holds(const QString& key) const
{
    const QMutexLocker lock(&m_mutex);
    // Kept grains alone do not count, and the empty key a new object starts with never holds.
    return !m_layers.isEmpty() && !key.isEmpty() && key == m_key;
}

QImage KeptPictureLayers::layer(const QString& key, const QString& part) const
{
    const QMutexLocker lock(&m_mutex);
    return key == m_key ? m_layers.value(part) : QImage();
}

void KeptPictureLayers::keep(const QString& key, const QString& part, QImage layer)
{
    const QMutexLocker lock(&m_mutex);
    // A null image is not stored, so it cannot make holds() true.
    if (key != m_key || layer.isNull())
        return;
    m_layers.insert(part, std::move(layer));
}

AnalogFilmGrain::GrainMemory KeptPictureLayers::grain(const QString& key, const QString& part) const
{
    const QMutexLocker lock(&m_mutex);
    return key == m_key ? m_grains.value(part) : AnalogFilmGrain::GrainMemory();
}

void KeptPictureLayers::rememberGrain(const QString& key, const QString& part,
                                      AnalogFilmGrain::GrainMemory memory)
{
    const QMutexLocker lock(&m_mutex);
    if (key == m_key)
        m_grains.insert(part, std::move(memory));
}
