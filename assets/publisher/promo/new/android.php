pic;New from our studio;Tide Pool;file:publisher/promo/pictures/tide_pool.png;com.reeldeep.tidepool
pic;Play tonight;Harbour Lights;file:publisher/promo/pictures/harbour_lights.png;com.reeldeep.harbourlights
vid;Watch the trailer;Deep Dive;file:publisher/promo/video/deep_dive.mp4;com.reeldeep.deepdive
txt;Coming soon;Lantern Bay;;com.reeldeep.lanternbay
pic;Four fields only;file:publisher/promo/pictures/tide_pool.png;com.reeldeep.fourfields
pic;Six;Fields;file:publisher/promo/pictures/tide_pool.png;com.reeldeep.sixfields;extra
pic;Look inside;Broken Link;file:publisher/promo/pictures/harbour_lights.png;com.reeldeep/../other
pic;Coming this spring;Reef Runner;ftp://127.0.0.1/picture.png;com.reeldeep.reefrunner
