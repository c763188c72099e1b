#pragma once
// One cross-promotion tile: shows its entry's picture once there is one (fetching it itself
// if the manager has not got it yet) and opens the entry's link when tapped.
#include <string>

#include "platform/Component.h"

namespace sw {
class RawImage;
}
struct Links;

class LoadCp : public sw::Component {
public:
    int CpID = 0;
    // The picture and tap target: a button on the same object, and a first child (the frame)
    // that appears with the picture.
    sw::RawImage* YourRawImage = nullptr;
    std::string link;  // the entry's link as it was when the tile was created
    // Optional: what stands in the tile's place until the picture comes, and the picture it
    // changes to once the tile's own request has failed (no loading dots for ever).
    sw::SceneObject* Placeholder = nullptr;
    std::string EmptySprite;

    void Awake() override;

    sw::Routine GetTextureOnline();
    sw::Routine GetTextOnline();
    void OpenLink();  // button handler

    // Pixels a picture `units` world units wide covers on this screen: the size it is decoded to.
    static int PictureSide(float units);
    // Every request for the tile's picture has failed: it stays empty.
    bool failed() const;

private:
    Links* Entry() const;  // nullptr (after a content error) without a manager or a valid CpID
    void ShowPicture(const Links& e);
    void ShowEmpty();
    bool ready_ = false;
    bool failed_ = false;
};
