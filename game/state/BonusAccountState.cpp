/*
 * Keeps a bonus account in which the chosen coin picks a value from the crystal list and each
 * payout, scaled by that value, is added to a 64-bit account that stops at its maximum. A
 * remembered account sits beside it. Saved carries coin, account and remembered account to and
 * from XML, writing the 64-bit values as strings. Capture fills a Saved, and Restore loads one
 * back. ResetBalance returns both accounts to the initial value given to the constructor.
 */
#include "game/state/BonusAccountState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

namespace {

// Text that does not parse as a 64-bit integer reads as 0.
int64_t ReadInt64(const kol::XmlNode& element, const std::string& key) {
    int64_t value = 0;
    if (!kol::StringToInt64(element.GetString(key), value)) {
        return 0;
    }
    return value;
}

}  // namespace

int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Just under the int64 maximum (about 9.22e18), so the cast stays in range; 1e19 and infinity
    // both become 9.2e18.
    constexpr double kLimit = 9.2e18;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

BonusAccountState::Saved BonusAccountState::Saved::Read(const kol::XmlNode& element) {
    Saved saved;
    saved.coin = element.GetInt("Coin", 0);
    saved.account = ReadInt64(element, "Account");
    saved.rememberedAccount = ReadInt64(element, "RememberedAccount");
    return saved;
}

void BonusAccountState::Saved::Write(kol::XmlNode& element) const {
    element.SetInt("Coin", coin);
    element.SetString("Account", kol::Int64ToString(account));
    element.SetString("RememberedAccount", kol::Int64ToString(rememberedAccount));
}

BonusAccountState::BonusAccountState(const std::vector<int32_t>& crystalValues, int32_t initialAccount)
    : crystalValues_(crystalValues),
      account_(initialAccount),
      rememberedAccount_(initialAccount),
      initialAccount_(initialAccount) {}

void BonusAccountState::SetCoin(int32_t coin) {
    // With three crystal values, 5 becomes 2 and -1 becomes 0; an empty list allows only coin 0.
    coin_ = std::clamp(coin, 0, GetLastCoin());
}

int32_t BonusAccountState::GetLastCoin() const {
    return std::max(0, static_cast<int32_t>(crystalValues_.size()) - 1);
}

int32_t BonusAccountState::GetCoinValue() const {
    // A coin past the list's end, as with an empty list, is worth 0.
    const size_t coin = static_cast<size_t>(coin_);
    return coin < crystalValues_.size() ? crystalValues_[coin] : 0;
}

void BonusAccountState::ResetBalance() {
    account_ = initialAccount_;
    rememberedAccount_ = initialAccount_;
}

void BonusAccountState::PayBonus(float amount) {
    // Amount 1.5 with coin value 10 pays 15; fractions truncate toward zero.
    const int64_t paid = TruncateToInt64(static_cast<double>(amount) * GetCoinValue());
    if (paid > 0 && account_ > std::numeric_limits<int64_t>::max() - paid) {
        account_ = std::numeric_limits<int64_t>::max();
        return;
    }
    account_ += paid;
}

BonusAccountState::Saved BonusAccountState::Capture() const {
    return {coin_, account_, rememberedAccount_};
}

void BonusAccountState::Restore(const Saved& saved) {
    // Goes through SetCoin, so a saved coin beyond the current crystal list is clamped.
    SetCoin(saved.coin);
    account_ = saved.account;
    rememberedAccount_ = saved.rememberedAccount;
}

}  // namespace Ombrion
