#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// A product truncated toward zero, held within the 64-bit range; 0 for NaN.
int64_t TruncateToInt64(double value);

// The money of one mode for its tools, and which bonus crystal its bonus
// symbols are worth.
class BonusAccountState : public kol::RefCounter {
public:
    // The bonus symbol of coin c is the code kFirstBonusSymbol + c.
    static constexpr SymbolCode kFirstBonusSymbol = 300;

    // The three saved values, read before they are taken over.
    struct Saved {
        int32_t coin = 0;
        int64_t account = 0;
        int64_t rememberedAccount = 0;

        // "Coin", "Account", "RememberedAccount"; missing or unreadable values read as 0.
        static Saved Read(const kol::XmlNode& element);
        void Write(kol::XmlNode& element) const;
    };

    // Coin 0 and both balances at the initial value. The crystal values belong
    // to the game state and outlive the account.
    BonusAccountState(const std::vector<int32_t>& crystalValues, int32_t initialAccount);

    int32_t GetCoin() const { return coin_; }
    // Clamped to the crystals that exist.
    void SetCoin(int32_t coin);
    // The coin of the last crystal.
    int32_t GetLastCoin() const;
    // The value of one collected bonus symbol: the crystal value of the coin.
    int32_t GetCoinValue() const;
    SymbolCode GetBonusSymbol() const { return kFirstBonusSymbol + coin_; }

    int64_t GetAccount() const { return account_; }
    void SetAccount(int64_t account) { account_ = account; }
    int64_t GetRememberedAccount() const { return rememberedAccount_; }
    void SetRememberedAccount(int64_t account) { rememberedAccount_ = account; }
    int32_t GetInitialAccount() const { return initialAccount_; }
    // Account and remembered account back at the initial value; the coin stays.
    void ResetBalance();
    // Adds amount × the coin's value, truncated toward zero.
    void PayBonus(float amount);

    Saved Capture() const;
    void Restore(const Saved& saved);
    void SaveToXml(kol::XmlNode& element) const { Capture().Write(element); }
    void LoadFromXml(const kol::XmlNode& element) { Restore(Saved::Read(element)); }

private:
    const std::vector<int32_t>& crystalValues_;
    int32_t coin_ = 0;
    int64_t account_ = 0;
    int64_t rememberedAccount_ = 0;
    int32_t initialAccount_ = 0;
};

}  // namespace Ombrion
