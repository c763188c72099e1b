/*
 * Fills a tile from the shared table entry that CpID selects, fetching what the entry still lacks.
 * Awake checks the table, then uses a known picture or starts a request for it, and does the same
 * for the link. Both routines write their result into the shared entry, where other tiles with the
 * same CpID can find it. They look the entry up again after the wait, since the manager may be
 * gone by then.
 */
#include "ads/LoadCp.h"

#include <algorithm>
#include <cmath>

#include "ads/cpManager.h"
#include "platform/Api.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/WebGet.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"

// With 4 entries, CpID 0 to 3 pass, while 4 and -1 give nullptr. The negative test must precede
// the cast, which would turn -1 into a huge index.
Links* LoadCp::Entry() const {
    cpManager* m = cpManager::instance;
    if (!m || m->destroyed() || CpID < 0 || static_cast<std::size_t>(CpID) >= m->_links.size())
        return nullptr;
    return &m->_links[static_cast<std::size_t>(CpID)];
}

void LoadCp::Awake() {
    // Hidden and not tappable until the entry has a picture.
    YourRawImage->setEnabled(false);
    sw::SetButtonInteractable(&YourRawImage->object(), false);
    if (!cpManager::instance) {
        sw::Engine::Get().ContentError("LoadCp on \"" + object().name() + "\": no cpManager in the game");
        return;
    }
    Links* e = Entry();
    if (!e) {
        sw::Engine::Get().ContentError("LoadCp on \"" + object().name() + "\": CpID " + std::to_string(CpID) +
                                       " is not an entry of cpManager (" +
                                       std::to_string(cpManager::instance->_links.size()) + " entries)");
        return;
    }
    // Set only once both content checks have passed; without it OpenLink does nothing.
    ready_ = true;
    if (e->CpTexture)
        ShowPicture(*e);
    else
        StartRoutine(GetTextureOnline());
    if (e->Link)
        link = *e->Link;
    else
        StartRoutine(GetTextOnline());
}

void LoadCp::ShowPicture(const Links& e) {
    YourRawImage->setPicture(e.CpTexture);
    YourRawImage->setEnabled(true);
    sw::SetButtonInteractable(&YourRawImage->object(), true);
    if (sw::SceneObject* frame = YourRawImage->object().GetChild(0)) frame->SetActive(true);
}

sw::Routine LoadCp::GetTextureOnline() {
    if (!Entry()) co_return;
    // A copy, because the entry holding the text may be gone before the request and its log line
    // are done.
    std::string url = Entry()->ImageUrl;
    sw::WebResult r =
        co_await sw::WebGet::Picture(url, PictureSide(std::max(YourRawImage->size.x, YourRawImage->size.y)));
    Links* e = Entry();
    if (!e) co_return;
    if (!r.ok) {
        sw::Log("cross-promotion: picture " + url + " not received (" + r.error + ")");
        // Nothing is retried: the manager's request went first, this was the last one.
        if (!e->CpTexture) ShowEmpty();
        co_return;
    }
    e->CpTexture = std::make_shared<const sw::Image>(std::move(r.picture));
    ShowPicture(*e);
}

void LoadCp::ShowEmpty() {
    // Marked before the return below, so failed() is right even for a tile with no placeholder to
    // change.
    failed_ = true;
    if (!Placeholder || EmptySprite.empty()) return;
    if (auto* s = Placeholder->GetComponent<sw::SpriteRenderer>()) s->sprite = EmptySprite;
}

// failed_ is never reset, so a picture that reaches the shared entry later, by way of another
// tile, turns the answer back to false.
bool LoadCp::failed() const {
    const Links* e = ready_ ? Entry() : nullptr;
    return failed_ && !(e && e->CpTexture);
}

sw::Routine LoadCp::GetTextOnline() {
    if (!Entry()) co_return;
    std::string url = Entry()->TextUrl;
    sw::WebResult r = co_await sw::WebGet::Text(url);
    Links* e = Entry();
    if (!e) co_return;
    if (!r.ok) {
        sw::Log("cross-promotion: link " + url + " not received (" + r.error + ")");
        co_return;
    }
    e->Link = Links::FromDownload(r.text);
    sw::Log(*e->Link);  // the shared entry: later tiles and taps see it; this tile's `link` stays
}

// Rounds up and never goes below 1: 1.5 units at 100.5 pixels per unit make 150.75, so 151, and a
// size of 0 gives 1.
int LoadCp::PictureSide(float units) {
    float px = units * sw::Engine::Get().camera().pixelsPerUnit();
    return px >= 1 ? int(std::ceil(px)) : 1;
}

void LoadCp::OpenLink() {
    Links* e = ready_ ? Entry() : nullptr;
    if (!e) return;
    // Taken from the entry and not from this tile's link, so a text that arrived after the tile
    // was created is used.
    const std::string target = e->Link.value_or(std::string());
    sw::Log("link is " + target);
    sw::App::OpenURL(target);
}

SW_COMPONENT(LoadCp) {
    t.field("CpID", &LoadCp::CpID)
        .required("YourRawImage", &LoadCp::YourRawImage)
        .field("link", &LoadCp::link)
        .field("Placeholder", &LoadCp::Placeholder)
        .field("EmptySprite", &LoadCp::EmptySprite)
        .method("OpenLink", &LoadCp::OpenLink);
}
