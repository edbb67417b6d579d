#pragma once

#include <QByteArray>

#include "model/Expected.h"

// Reads up to readLimit bytes from an open descriptor, retrying interrupted reads; fails with
// the errno of a read that went wrong. sizeHint (the size fstat saw) only sizes the buffer.
Expected<QByteArray, int> readAtMost(int descriptor, qint64 readLimit, qint64 sizeHint);
