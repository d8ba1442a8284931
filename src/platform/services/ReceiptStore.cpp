/*
 * Holds receipts in a vector and mirrors them to one JSON file. Load replaces the vector with the
 * file's contents, or leaves it empty and puts the file aside if any part is malformed. Add and
 * MarkGranted change memory only, so the caller must Save to make a change last. Load belongs
 * before the first Save, which writes the whole list and would replace receipts not yet read.
 */
#include "platform/services/ReceiptStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace rr::platform {
namespace {}  // namespace

ReceiptStore::ReceiptStore(std::filesystem::path file) : file_(std::move(file)) {}

bool ReceiptStore::Load() {
    receipts_.clear();
    keptAside_.clear();
    std::error_code ec;
    // A missing file is a normal first start, not damage: the list is empty and the result true.
    if (!std::filesystem::exists(file_, ec)) return true;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    std::vector<PurchaseReceipt> read;
    // The last argument turns exceptions off; bad text gives a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "not a JSON object";
    } else if (auto list = document.find("receipts"); list == document.end() || !list->is_array()) {
        problem = "no \"receipts\" array";
    } else {
        // Entries collect in a separate list, so one bad entry rejects them all. If the second of
        // three lacks "granted", the problem reads "receipt 1 is malformed" and receipt 0 is
        // dropped too.
        for (std::size_t i = 0; i < list->size() && problem.empty(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            auto id = entry.is_object() ? entry.find("transactionId") : entry.end();
            auto product = entry.is_object() ? entry.find("productId") : entry.end();
            auto granted = entry.is_object() ? entry.find("granted") : entry.end();
            if (!entry.is_object() || id == entry.end() || !id->is_string() ||
                id->get<std::string>().empty() || product == entry.end() || !product->is_string() ||
                granted == entry.end() || !granted->is_boolean()) {
                problem = "receipt " + std::to_string(i) + " is malformed";
                break;
            }
            read.push_back({id->get<std::string>(), product->get<std::string>(), granted->get<bool>()});
        }
    }
    if (problem.empty()) {
        receipts_ = std::move(read);
        return true;
    }
    // Never half-applied: the whole file goes aside, so its receipts can still be looked at by hand.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    keptAside_ = file_;
    // Appends to the file name itself, giving for example "receipts.json.damaged-1700000000" in
    // the same folder.
    keptAside_ += ".damaged-" + std::to_string(stamp);
    std::filesystem::rename(file_, keptAside_, ec);
    // When the rename fails a copy is tried; if that fails too, the path is cleared so that
    // keptAside never names a copy that was not made.
    if (ec) {
        std::filesystem::copy_file(file_, keptAside_, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) keptAside_.clear();
    }
    lastError_ = file_.string() + ": " + problem;
    engine::Log::Error("Receipts: " + lastError_ + "; kept as " +
                       (keptAside_.empty() ? std::string("(no copy could be made)") : keptAside_.string()));
    return false;
}

bool ReceiptStore::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (const PurchaseReceipt& r : receipts_)
        list.push_back(
            {{"transactionId", r.transactionId}, {"productId", r.productId}, {"granted", r.granted}});
    nlohmann::json document = {{"version", 1}, {"receipts", list}};
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (!engine::ReplaceFileAtomically(file_, document.dump(1) + "\n", error)) {
        error = "cannot write " + file_.string() + ": " + error;
        lastError_ = error;
        engine::Log::Error("Receipts: " + error);
        return false;
    }
    return true;
}

// Refuses empty and repeated ids. Find and MarkGranted stop at the first match, so a second
// receipt under the same id could never be marked granted.
bool ReceiptStore::Add(PurchaseReceipt receipt) {
    if (receipt.transactionId.empty() || Find(receipt.transactionId) != nullptr) return false;
    receipts_.push_back(std::move(receipt));
    return true;
}

bool ReceiptStore::MarkGranted(std::string_view transactionId) {
    for (PurchaseReceipt& r : receipts_)
        if (r.transactionId == transactionId) {
            r.granted = true;
            return true;
        }
    return false;
}

// The pointer leads into the vector and holds only until the next Add or Load.
const PurchaseReceipt* ReceiptStore::Find(std::string_view transactionId) const {
    for (const PurchaseReceipt& r : receipts_)
        if (r.transactionId == transactionId) return &r;
    return nullptr;
}

std::vector<PurchaseReceipt> ReceiptStore::Ungranted() const {
    std::vector<PurchaseReceipt> out;
    for (const PurchaseReceipt& r : receipts_)
        if (!r.granted) out.push_back(r);
    return out;
}

}  // namespace rr::platform
