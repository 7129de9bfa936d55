#pragma once

#include <string>

#include "app/framework/VQNodeCallback.h"
#include "app/sound/SoundFiles.h"

namespace engine {
class Node;
}

class ServerReply;
class VQAlertLayer;

// The alerts of the game API convention, defined once for every request owner. Each show
// function builds the alert, adds it to the parent (the owner's layer or scene) and answers
// it. Texts come from the localisation table.
//
//   retry    "ConnectionError_Retry"; OK resends (through a new request, by the owner).
//   code     the retry text formatted "%s\n \nerror:%d" with the code; OK resends.
//   contact  "ConnectionError_Retry_Contact", OK captioned "O K"; OK returns to the title
//            unless the owner says otherwise.
//   store    "Google PlayStore" + "Alert_LatestVersion" + "Google PlayStore" +
//            "Alert_MoveToStore"; OK opens the app's store page.
// The title's version check uses the confirming style: "ConnectionError_Retry_Confirm" and
// a second button that only closes the alert.
class ServerAlerts {
public:
    enum class Style { PLAIN, CONFIRM };

    // --- Texts
    static std::string retryText(Style style = Style::PLAIN);
    static std::string codeText(int code, Style style = Style::PLAIN);
    static std::string contactText();
    static std::string storeText();

    // --- The four alerts
    static VQAlertLayer* showRetry(engine::Node* parent, VQNodeCallback retry, Style style = Style::PLAIN);
    static VQAlertLayer* showCode(engine::Node* parent, int code, VQNodeCallback retry, Style style = Style::PLAIN);
    // An empty ok returns to the title. keepDefaultCaption leaves the OK caption as the alert has it.
    static VQAlertLayer* showContact(engine::Node* parent, VQNodeCallback ok = nullptr, bool keepDefaultCaption = false);
    // An empty ok opens the store page only.
    static VQAlertLayer* showStore(engine::Node* parent, VQNodeCallback ok = nullptr);

    // --- What their buttons do
    // The click "sounds/web/se/dec.mp3", then scene 2.
    static void backToTitle();
    // The store page of the app's own id.
    static void openStore();
    // The store page, then music and effects stopped and scene 1 (a newer app is needed).
    static void openStoreAndRestart();
    // Maintenance (999998): a fresh parse of the reply kept for the maintenance scene, then
    // scene 5. Nothing for a reply that is not answered.
    static void showMaintenance(const ServerReply& reply);

    // The app's own store id, a build setting (VQ_APP_ID).
    static const char* appId();
    static constexpr const char* kClickSound = sound_files::kDecide;
};
