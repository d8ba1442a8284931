#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

// One paid purchase as the store reports it: who bought what, under a transaction id that never repeats.
struct PurchaseReceipt {
    std::string transactionId;
    std::string productId;
    bool granted = false;  // the game has put it into the player's profile
};

// The local store's receipts, in "receipts.json" of the data folder. Written atomically (temporary file,
// flush, rename, folder flush), so a crash leaves the old file or the new one. A file that cannot be read is
// kept aside as "receipts.json.damaged-<time>" and the store starts empty, never crashing.
class ReceiptStore {
  public:
    explicit ReceiptStore(std::filesystem::path file);

    // False when the file was damaged (it is then kept aside; `keptAside` says where).
    bool Load();
    bool Save();

    // A new receipt; false (nothing added) when the transaction id is already known.
    bool Add(PurchaseReceipt receipt);
    // Marks a receipt granted; false when there is none with that id.
    bool MarkGranted(std::string_view transactionId);
    const PurchaseReceipt* Find(std::string_view transactionId) const;
    std::vector<PurchaseReceipt> Ungranted() const;
    const std::vector<PurchaseReceipt>& receipts() const { return receipts_; }

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& keptAside() const { return keptAside_; }
    const std::string& lastError() const { return lastError_; }

  private:
    std::filesystem::path file_;
    std::filesystem::path keptAside_;
    std::string lastError_;
    std::vector<PurchaseReceipt> receipts_;
};

}  // namespace rr::platform
