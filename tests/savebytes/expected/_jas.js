// Pelmark web slideshow: the pictures with their legends, the settings of the
// show and the small script that shows them. Pelmark rewrites the picture list
// and the display interval when the slideshow is saved and keeps the rest.
var jasSlideshow = {
	images : [
["winter.jpg","Snow on the fjord.<br><font style='font-size:10px'><i>FileInfo: </i><b>WINTER.JPG</b><i>, 1/15/24 1:34:56 PM</i></font>", ""],
["Summer \u00e9t\u00e9.JPG","Caf&#233; au bord de l'eau<BR>deuxi&#232;me ligne!<br><font style='font-size:10px'><i>FileInfo: </i><b>SUMMER &#201;T&#201;.JPG</b><i>, 7/15/24 2:34:56 PM</i></font>", ""],
["spring_before.jpg","Blanks inside and a TAB.<br><font style='font-size:10px'><i>FileInfo: </i><b>SPRING_BEFORE.JPG</b><i>, 3/31/24 1:59:59 AM</i></font>", ""],
["spring_after.jpg","Bl&aring;b&aelig;r &amp; S&oslash;ndre &copy; 2024 &euro; 5 @ &#322;&oacute;d&#378;.<br><font style='font-size:10px'><i>FileInfo: </i><b>SPRING_AFTER.JPG</b><i>, 3/31/24 3:00:00 AM</i></font>", ""],
["autumn_first.gif","Line one<BR>line two<BR>line three.<br><font style='font-size:10px'><i>FileInfo: </i><b>AUTUMN_FIRST.GIF</b><i>, 10/27/24 2:30:00 AM</i></font>", ""],
["autumn_second.bmp","legend.<br><font style='font-size:10px'><i>FileInfo: </i><b>AUTUMN_SECOND.BMP</b><i>, 10/27/24 2:30:00 AM</i></font>", ""],
["quotes.jpg","She said \"hello\" and 'goodbye'?<br><font style='font-size:10px'><i>FileInfo: </i><b>QUOTES.JPG</b><i>, 1/1/00 12:59:59 AM</i></font>", ""],
["old.jpg","legend.<br><font style='font-size:10px'><i>FileInfo: </i><b>OLD.JPG</b><i>, 7/20/69 9:17:40 PM</i></font>", ""],
["entities.jpg","Single-quoted entry with &aelig; and A and &9742; mark.<br><font style='font-size:10px'><i>FileInfo: </i><b>ENTITIES.JPG</b><i>, 11/14/23 11:13:20 PM</i></font>", ""],
["slashes.jpg","C:\\photos\\x and a tabhere and &#128512; smile.<br><font style='font-size:10px'><i>FileInfo: </i><b>SLASHES.JPG</b><i>, 11/14/23 11:13:20 PM</i></font>", ""]
],
	timeForSlideInSlideshow : 2000,
	current : 0,
	timer : null,
	touchX : null,
	touchY : null,
	element : function (id) {
		return document.getElementById(id);
	},
	setHtml : function (id, html) {
		var e = this.element(id);
		if (e) {
			e.innerHTML = html;
		}
	},
	show : function (index) {
		var count = this.images.length;
		if (count === 0) {
			this.setHtml("legend", "This slideshow has no pictures yet.");
			this.setHtml("counter", "0 / 0");
			return;
		}
		this.current = ((index % count) + count) % count;
		var entry = this.images[this.current];
		var slide = this.element("slide");
		if (slide) {
			slide.src = entry[0];
			slide.alt = entry[0];
		}
		this.setHtml("legend", entry[1]);
		this.setHtml("counter", (this.current + 1) + " / " + count);
		this.markThumbnail();
		this.fit();
		this.preload(this.current + 1);
	},
	// The thumbnail of the picture shown stands out and scrolls into the panel.
	markThumbnail : function () {
		var panel = this.element("thumbnails");
		if (!panel) {
			return;
		}
		var thumbs = panel.getElementsByTagName("img");
		for (var i = 0; i < thumbs.length; i++) {
			thumbs[i].className = (i === this.current) ? "current" : "";
		}
		var thumb = thumbs[this.current];
		if (!thumb || panel.scrollHeight <= panel.clientHeight) {
			return;
		}
		if (thumb.offsetTop < panel.scrollTop) {
			panel.scrollTop = thumb.offsetTop;
		} else if (thumb.offsetTop + thumb.offsetHeight > panel.scrollTop + panel.clientHeight) {
			panel.scrollTop = thumb.offsetTop + thumb.offsetHeight - panel.clientHeight;
		}
	},
	// The picture fits between the legend and the subtitle and is no wider than
	// the legend, whatever its own size; on narrow screens the style sheet
	// lets it fill the width instead.
	fit : function () {
		var box = this.element("image");
		var slide = this.element("slide");
		if (!box || !slide) {
			return;
		}
		if (window.getComputedStyle(box).position !== "absolute") {
			box.style.top = "";
			slide.style.maxWidth = "";
			slide.style.maxHeight = "";
			return;
		}
		var legend = this.element("legend");
		var subtitle = this.element("subtitle");
		var panel = this.element("thumbnails");
		var top = 100;
		if (legend) {
			top = Math.max(top, legend.offsetTop + legend.offsetHeight + 6);
			slide.style.maxWidth = Math.max(legend.offsetWidth - 2, 100) + "px";
		}
		var bottom = subtitle ? subtitle.offsetTop : top + 680;
		box.style.top = top + "px";
		slide.style.maxHeight = Math.max(bottom - top - 7, 80) + "px";
		if (panel && subtitle) {
			panel.style.height = Math.max(bottom - panel.offsetTop - 5, 80) + "px";
		}
	},
	preload : function (index) {
		var count = this.images.length;
		if (count > 1) {
			var next = new Image();
			next.src = this.images[((index % count) + count) % count][0];
		}
	},
	// Called by the timer: the next picture, and at the end of the list either
	// the end of the show or, with replay, the first picture again.
	autoStep : function () {
		if (this.current >= this.images.length - 1) {
			//this.stopSlideshow();//Disable replay
			if (this.timer === null) {
				return;
			}
		}
		this.show(this.current + 1);
	},
	stopSlideshow : function () {
		this.halt();
	},
	halt : function () {
		if (this.timer !== null) {
			window.clearInterval(this.timer);
			this.timer = null;
		}
		this.setHtml("autoStop", "Auto");
	},
	toggleAuto : function () {
		var self = this;
		if (this.timer !== null) {
			this.halt();
			return;
		}
		if (this.images.length < 2) {
			return;
		}
		if (this.current >= this.images.length - 1) {
			this.show(0);
		}
		this.timer = window.setInterval(function () { self.autoStep(); }, this.timeForSlideInSlideshow);
		this.setHtml("autoStop", "Stop");
	},
	step : function (delta) {
		this.halt();
		this.show(this.current + delta);
	},
	jumper : function (index) {
		var self = this;
		return function () { self.halt(); self.show(index); return false; };
	},
	onKey : function (event) {
		if (event.altKey || event.ctrlKey || event.metaKey) {
			return true;
		}
		var key = event.key || "";
		var code = event.keyCode;
		if (key === "ArrowLeft" || key === "Left" || code === 37) {
			this.step(-1);
		} else if (key === "ArrowRight" || key === "Right" || code === 39) {
			this.step(1);
		} else if (key === "Home" || code === 36) {
			this.halt();
			this.show(0);
		} else if (key === "End" || code === 35) {
			this.halt();
			this.show(this.images.length - 1);
		} else if (key === "Escape" || key === "Esc" || code === 27) {
			this.halt();
		} else {
			return true;
		}
		if (event.preventDefault) {
			event.preventDefault();
		}
		return false;
	},
	// A click on the left third of the picture goes back, elsewhere on.
	onPictureClick : function (event) {
		var slide = this.element("slide");
		var rect = slide.getBoundingClientRect();
		this.step(event.clientX < rect.left + rect.width / 3 ? -1 : 1);
		return false;
	},
	onTouchStart : function (event) {
		if (event.touches.length !== 1) {
			this.touchX = null;
			return;
		}
		this.touchX = event.touches[0].clientX;
		this.touchY = event.touches[0].clientY;
	},
	// A sideways swipe over the picture: to the left shows the next picture.
	onTouchEnd : function (event) {
		if (this.touchX === null || event.changedTouches.length < 1) {
			return;
		}
		var dx = event.changedTouches[0].clientX - this.touchX;
		var dy = event.changedTouches[0].clientY - this.touchY;
		this.touchX = null;
		if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) {
			this.step(dx < 0 ? 1 : -1);
		}
	},
	on : function (id, name, handler) {
		var e = this.element(id);
		if (e) {
			e.addEventListener(name, handler, false);
		}
	},
	start : function () {
		var self = this;
		var panel = this.element("thumbnails");
		var heading = this.element("pagetitle");
		if (heading) {
			heading.textContent = document.title;
		}
		for (var i = 0; panel && i < this.images.length; i++) {
			var thumb = document.createElement("img");
			thumb.src = this.images[i][0];
			thumb.alt = this.images[i][0];
			thumb.title = this.images[i][0];
			thumb.onclick = this.jumper(i);
			panel.appendChild(thumb);
		}
		this.on("previous", "click", function (e) { e.preventDefault(); self.step(-1); });
		this.on("next", "click", function (e) { e.preventDefault(); self.step(1); });
		this.on("autoStop", "click", function (e) { e.preventDefault(); self.toggleAuto(); });
		this.on("slide", "click", function (e) { self.onPictureClick(e); });
		this.on("slide", "load", function () { self.fit(); });
		this.on("image", "touchstart", function (e) { self.onTouchStart(e); });
		this.on("image", "touchend", function (e) { self.onTouchEnd(e); });
		document.addEventListener("keydown", function (e) { return self.onKey(e); }, false);
		window.addEventListener("resize", function () { self.fit(); }, false);
		this.show(0);
	}
};
