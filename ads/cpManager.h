#pragma once
// The cross-promotion manager: a persistent singleton holding the promoted entries. At start it
// downloads every entry's picture and link once, and, when asked to, the two status texts of
// the maker's backend (recorded only; nothing acts on them).
#include <string>
#include <vector>

#include "ads/Links.h"
#include "platform/Component.h"

class cpManager : public sw::Component {
public:
    using Links = ::Links;

    static cpManager* instance;

    std::vector<Links> _links;
    bool isAdBackendCall = false;
    std::string AdsStatusLink;
    std::string getAdsStatus;
    std::string bannerAdLink;
    std::string getBannerStatus;
    float AdsVersionID = 0;
    float versionID = 0;
    float tileSize = 1.96f;  // world units: the side of the tiles that show the pictures

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    sw::Routine GetTexture();
    sw::Routine GetText();
    sw::Routine checkAdsStatus();
    sw::Routine checkBannerAds();

    // Reads a decimal number the same way in every locale: "1.5" is 1.5, "1,5" is not a number.
    // Surrounding blanks and line ends are allowed (status texts often end in a newline).
    static bool ReadDecimal(const std::string& text, float& out);
};
