#pragma once

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "tests/stock/FakeMediaServer.h"

// What the developer tools that show the stock and GIPHY sheets share.
namespace FakeStockServices {

// Every provider and GIPHY on the fake server, with a made-up key it accepts; the Assets page
// opens the real stock sheet.
inline void install(const FakeMediaServer& fake, QNetworkAccessManager* session)
{
    StockMediaServices services;
    services.session = session;
    services.unsplashBaseURL = services.pexelsBaseURL = services.pixabayBaseURL =
        services.giphyBaseURL = fake.base();
    services.downloader = std::make_shared<LoopbackMediaDownloader>(*session);
    services.keySource = [](APIKeyProvider) { return std::optional<QString>("preview-key"); };
    StockMediaServices::install(std::move(services));
    AssetsDestinationView::setStockImagePicker(&StockImagePickerView::present);
}

// Runs `step` from the event loop once `milliseconds` have passed.
inline void after(int milliseconds, std::function<void()> step)
{
    QTimer::singleShot(milliseconds, qApp, std::move(step));
}

} // namespace FakeStockServices
