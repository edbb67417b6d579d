#pragma once

#include "BrelvoMac/Settings/SecretStore.h"

// The desktop's Secret Service, reached over the session bus (which starts the service on
// demand). Never falls back to a plain file: without the service every operation fails as
// unavailable.
class QtKeychainSecretStore : public SecretStore
{
public:
    void read(const QString& service, const QString& account, ReadDone done) override;
    void write(const QString& service, const QString& account, const QByteArray& data,
               WriteDone done) override;
    void remove(const QString& service, const QString& account, WriteDone done) override;

    // Whether a session bus is connected that has, or can start, a secret service.
    static bool secretServiceReachable();
};
