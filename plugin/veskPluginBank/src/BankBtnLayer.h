#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the bank: straight in with the remembered bank password when the
// user chose to keep it (the bank screen follows the native answer), else
// through the bank login dialog.
class BankBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<BankBtnLayer> create();
    const char* getTypeName() const override { return "BankBtnLayer"; }

    bool isShowBtn() override { return true; }
    void onBankBtnClick();
};

}  // namespace plugin
