#pragma once
// The plain value types shared by the renderer and its device backends, in one include.
#include "engine/render/DeviceStats.h"
#include "engine/render/GpuId.h"
#include "engine/render/InstanceData.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderState.h"
#include "engine/render/TargetDesc.h"
#include "engine/render/TextureDesc.h"
#include "engine/render/UniformInfo.h"
