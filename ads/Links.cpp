/*
 * Fills a promoted game's entry from a content object, and trims the end of a downloaded link
 * text.
 */
#include "ads/Links.h"

#include "platform/Registry.h"
#include "platform/Value.h"

void Links::Read(const sw::Value& v, Links& out, sw::LoadContext& ctx) {
    if (!v.isObject()) return ctx.Error(std::string("expected an entry object, found ") + v.kindName());
    for (const auto& [key, field] : v.asObject()) {
        if (key == "name") {
            sw::detail::ReadField(field, out.name, ctx);
        } else if (key == "TextUrl") {
            sw::detail::ReadField(field, out.TextUrl, ctx);
        } else if (key == "ImageUrl") {
            sw::detail::ReadField(field, out.ImageUrl, ctx);
        } else if (key == "Link") {
            // Null and text are kept apart because LoadCp tests whether Link is set: null leaves
            // the link to be fetched, while a given text stops that fetch.
            if (field.isNull()) {
                out.Link.reset();
            } else {
                std::string s;
                sw::detail::ReadField(field, s, ctx);
                out.Link = std::move(s);
            }
        } else {
            return ctx.Error("no field \"" + key + "\" on an entry (name, TextUrl, ImageUrl, Link)");
        }
    }
}

std::string Links::FromDownload(const std::string& text) {
    std::size_t end = text.size();
    // Testing end first stops the loop at 0 when the whole text is blank. For "abc \r\n" the
    // length goes from 6 to 3.
    while (end > 0 &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(0, end);
}
