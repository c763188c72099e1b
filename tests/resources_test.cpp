// Sprites loaded by path at run time: found under assets/resources/, and a path that names
// nothing there, or leaves the folder, is a content error and yields no sprite.
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "platform/components/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

TEST(Resources, LoadSpriteFindsOnlyWhatLivesInTheResourcesFolder) {
    struct Case {
        const char* path;
        const char* found;  // "" when it is a content error
    };
    const Case cases[] = {
        {"SlimeColor/SlimeColor1", "resources/SlimeColor/SlimeColor1.svg"},
        {"SlimeColor/SlimeColor6", "resources/SlimeColor/SlimeColor6.svg"},
        {"SlimeColor/SlimeColor7", ""},
        {"SlimeColor/SlimeColor", ""},
        {"../sprites/common/lock", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        swtest::Harness h;
        ASSERT_TRUE(h.LoadText(
            R"({"objects": [{"name": "Blob", "components": [{"type": "SpriteRenderer", "sprite": "x.svg"}]}]})"));
        std::string got = sw::Resources::LoadSprite(c.path);
        EXPECT_EQ(got, c.found);
        EXPECT_EQ(h.engine().failed(), std::string(c.found).empty());
        EXPECT_EQ(sw::Resources::SetSprite(h.Find("Blob"), got), !got.empty());
        EXPECT_EQ(h.Find("Blob")->GetComponent<sw::SpriteRenderer>()->sprite, got.empty() ? "x.svg" : got);
    }
}

}  // namespace
