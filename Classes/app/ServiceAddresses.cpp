/*
 * Fills a set of static address strings from a JSON file and passes the server address on to the
 * SDK configuration. load() reads the text and hands it to applyText(), where readAddress()
 * replaces one field at a time, so a bad member does not stop the others.
 */
#include "app/ServiceAddresses.h"

#include <rapidjson/document.h>

#include "bridge/SDKConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

std::string ServiceAddresses::server;
std::string ServiceAddresses::geoIp;
std::string ServiceAddresses::cachedPicture;
std::string ServiceAddresses::privacyPolicy;
std::string ServiceAddresses::termsOfUse;

namespace {
const char* const kTag = "ServiceAddresses";

void readAddress(const rapidjson::Value& root, const char* key, std::string& field) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) {
        ENGINE_LOGW(kTag, "%s: no \"%s\"", ServiceAddresses::kFile, key);
        return;
    }
    if (!it->value.IsString()) {
        ENGINE_LOGW(kTag, "%s: \"%s\" is not a string", ServiceAddresses::kFile, key);
        return;
    }
    // The explicit length keeps a string with an escaped zero character whole. An empty string
    // counts as a value and clears the earlier address.
    field.assign(it->value.GetString(), it->value.GetStringLength());
}
}  // namespace

void ServiceAddresses::load() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kFile);
    if (text.empty()) {
        ENGINE_LOGW(kTag, "%s missing or empty: no outside address is set", kFile);
    } else {
        applyText(text);
    }
    // This runs after a failed read too, so a server address set beforehand still reaches the SDK.
    // applyText() alone leaves the SDK's copy unchanged.
    SDKConfig::serverUrl = server;
}

void ServiceAddresses::applyText(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJsonText(text, doc, &error) || !doc.IsObject()) {
        ENGINE_LOGW(kTag, "%s is not a JSON object (%s): no address changed", kFile,
                    error.empty() ? "another kind of value" : error.c_str());
        return;
    }
    readAddress(doc, "server", server);
    readAddress(doc, "geoIp", geoIp);
    readAddress(doc, "cachedPicture", cachedPicture);
    readAddress(doc, "privacyPolicy", privacyPolicy);
    readAddress(doc, "termsOfUse", termsOfUse);
}
