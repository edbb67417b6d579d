/*
 * Defines the storage log category; debug and info messages start disabled.
 */
#include "model/StorageLogging.h"

Q_LOGGING_CATEGORY(lcStorage, "com.brelvo.Brelvo.Storage", QtWarningMsg)
