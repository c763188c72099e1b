#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/BannerView.h"
#include "platform/adnetworks/jni/JniAdmobAd.h"
#include "platform/adnetworks/jni/JniAdmobCore.h"

namespace sw::ads {

// The first network's banner over the bridge. The network shows it once loaded and keeps
// it until the client goes, whatever happens to this handle.
class JniBannerView : public BannerView {
public:
    JniBannerView(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId, AdSize size,
                  AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Hide() override;
    void Show() override;

private:
    void Simple(const char* what, jmethodID m);
    std::shared_ptr<JniAdmobCore> core_;
    int id_;
};

}  // namespace sw::ads
