#pragma once
// The ephemeris in one include: time scales, element table, planets, Moon and angles.

#include "engine/angles.h"
#include "engine/elements.h"
#include "engine/moon.h"
#include "engine/planets.h"
#include "engine/timescales.h"
