#pragma once
// One promoted game of the cross-promotion table: where its picture and its click-through link
// are fetched from, and what was received for them.
#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace sw {
class Value;
class LoadContext;
}  // namespace sw

struct Links {
    std::string name;     // label in the content only
    std::string TextUrl;  // its response text is the click-through link
    std::string ImageUrl;
    // Unset until content gives one or a download arrives; an empty text counts as set.
    std::optional<std::string> Link;
    std::shared_ptr<const sw::Image> CpTexture;  // empty until fetched

    // Reads {"name", "TextUrl", "ImageUrl", "Link"} from content; a null or missing
    // "Link" leaves it unset. Unknown keys are content errors (they are usually typos).
    static void Read(const sw::Value& v, Links& out, sw::LoadContext& ctx);
    // A downloaded link text as it is kept: without the spaces, tabs and line ends a text file
    // ends with. Anything inside it stays, for the opener to judge.
    static std::string FromDownload(const std::string& text);
};
