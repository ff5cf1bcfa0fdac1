#pragma once
#include <functional>

// The game's callback types. Each is a single std::function (copyable, may be empty); where a
// Part needs several listeners it uses a qv::Event instead. Callers check for empty before
// calling. GameDefine::OnDelegateEvent lives with GameDefine.

namespace quorvex {

/// Condition of BasicCoroutineHandler::WaitUntil: true means keep waiting.
using CustomWaitDelegate = std::function<bool()>;
/// Per-frame step of BasicCoroutineHandler::UpdateWhile, given the seconds elapsed since the
/// start (scaled game time): true means continue.
using CustomUpdateDelegate = std::function<bool(float elapsedTime)>;
/// Completion callback without arguments (timer up, key fly finished).
using Void_None_Delegate = std::function<void()>;
/// Progress callback (timer change).
using Void_Float_Delegate = std::function<void(float value)>;
/// Yes/no callback (rewarded video finished, readiness changed).
using Void_Bool_Delegate = std::function<void(bool value)>;
/// Index callback (a list item clicked).
using Void_Int_Delegate = std::function<void(int value)>;

}  // namespace quorvex
