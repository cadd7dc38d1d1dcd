#pragma once

// The kind of media a promoted game is shown with.
enum class PromoContentType { None = 0, Picture = 1, Video = 2 };
