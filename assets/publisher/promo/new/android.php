pic;New from our studio;Tide Pool;file:publisher/promo/pictures/tide_pool.png;com.reeldeep.tidepool
pic;Play tonight;Harbour Lights;file:publisher/promo/pictures/harbour_lights.png;com.reeldeep.harbourlights
vid;Watch the trailer;Deep Dive;file:publisher/promo/video/deep_dive.mp4;com.reeldeep.deepdive
